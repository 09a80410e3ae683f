#pragma once
// Advances every animator and clip player once a frame, after timed sequences resumed
// (frame stage 5b) and after tweens (a larger order), so that a state played from a
// per-frame hook or a sequence counts the same frame's time and animation poses win over
// tweens of the same part. Time is scaled game time: a time scale of 0 freezes animation.
#include <cstddef>
#include <vector>

#include "platform/core/Subsystem.h"
#include "platform/core/SubsystemOrder.h"

namespace hantu {

class Animator;
class ClipPlayer;

class AnimationSystem final : public Subsystem {
 public:
  int order() const override { return subsystem_order::kAnimation; }

  void add(Animator& animator);
  void add(ClipPlayer& player);

  void afterSequences(World& world) override;
  void componentDestroyed(World& world, Component& component) override;

  size_t animatorCount() const;

 private:
  void compact();

  // Slots are cleared, not erased, while a frame's events run: an event may destroy
  // components or load a scene.
  std::vector<Animator*> animators_;
  std::vector<ClipPlayer*> players_;
  bool advancing_ = false;
  bool dirty_ = false;
};

}  // namespace hantu
