#pragma once
// A simple clip player: plays one named clip at a time on its own object and the parts below
// it, with no states or parameters (the character holder's "Salto" flip on a jump).
//
// Playing the clip that is already playing changes nothing; a clip that has ended starts
// over. Motion is applied on top of the pose the parts had when the clip started; stopping
// puts them back there, and a clip that ends holds its last pose.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/Motion.h"
#include "platform/core/Component.h"

namespace hantu {

class ClipPlayer : public Component {
 public:
  // Designer fields.
  std::shared_ptr<AnimationClip> clip;                // the default clip
  std::vector<std::shared_ptr<AnimationClip>> clips;  // every clip it plays by name
  bool playAutomatically = false;                     // play the default clip when enabled

  // False (with one warning per name) when there is no such clip.
  bool play();
  bool play(std::string_view name);
  void stop();
  bool isPlaying() const { return playing_ != nullptr; }
  bool isPlaying(std::string_view name) const { return playing_ && playing_->name == name; }
  const AnimationClip* playingClip() const { return playing_.get(); }
  // Seconds into the playing clip.
  double time() const { return time_; }

  void advance(float seconds);

  void playEntry(std::string name) { play(name); }

  void onCreate() override;
  void onEnable() override;

 private:
  const std::shared_ptr<AnimationClip>* find(std::string_view name) const;
  void begin(const std::shared_ptr<AnimationClip>& next);
  void applyPose();

  std::shared_ptr<AnimationClip> playing_;
  double time_ = 0;
  double firedThrough_ = -1;
  uint64_t generation_ = 0;
  PartPose pose_;
  std::vector<int> parts_;
  std::vector<std::string> warned_;
};

}  // namespace hantu
