#pragma once
// An ambient loop (crickets, wind, frogs): plays one of its clips, drawn at random, waits for
// it to end and three seconds more, and plays another, for as long as its object is active.
#include <memory>
#include <vector>

#include "platform/core/Component.h"

namespace hantu {
class AudioClip;
class AudioSource;
}  // namespace hantu

namespace game {

using namespace hantu;

class SuaraAcak : public Component {
 public:
  static constexpr float kPause = 3;

  std::vector<std::shared_ptr<AudioClip>> Clip;
  Ref<AudioSource> source;
  std::shared_ptr<AudioClip> SaveClip;

  void onCreate() override;
  void start() override;

 private:
  Sequence putar();
};

}  // namespace game
