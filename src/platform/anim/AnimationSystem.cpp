/*
 * Advances the active animators and then the active clip players by the frame's delta time. An
 * advance can raise events that create or destroy components, so while the loops run a destroyed
 * entry is only set to null, and the lists are compacted afterwards; outside the loops that
 * happens at once.
 */
#include "platform/anim/AnimationSystem.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/World.h"

namespace hantu {

void AnimationSystem::add(Animator& animator) {
  // A component listed twice would be advanced twice a frame, so a repeated add does nothing.
  if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end())
    animators_.push_back(&animator);
}

void AnimationSystem::add(ClipPlayer& player) {
  if (std::find(players_.begin(), players_.end(), &player) == players_.end()) players_.push_back(&player);
}

size_t AnimationSystem::animatorCount() const {
  return static_cast<size_t>(std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

void AnimationSystem::afterSequences(World& world) {
  const float dt = world.time().deltaTime;
  advancing_ = true;
  // Components added by this frame's events start moving next frame.
  const size_t animators = animators_.size();
  // Indexed access, because an event may add a component and make the vector reallocate.
  for (size_t i = 0; i < animators; ++i)
    if (Animator* a = animators_[i]; a && a->isActiveAndEnabled()) a->advance(dt);
  const size_t players = players_.size();
  for (size_t i = 0; i < players; ++i)
    if (ClipPlayer* p = players_[i]; p && p->isActiveAndEnabled()) p->advance(dt);
  advancing_ = false;
  if (dirty_) compact();
}

void AnimationSystem::componentDestroyed(World&, Component& component) {
  for (Animator*& a : animators_)
    if (a == &component) {
      a = nullptr;
      dirty_ = true;
    }
  for (ClipPlayer*& p : players_)
    if (p == &component) {
      p = nullptr;
      dirty_ = true;
    }
  if (!advancing_ && dirty_) compact();
}

void AnimationSystem::compact() {
  std::erase(animators_, nullptr);
  std::erase(players_, nullptr);
  dirty_ = false;
}

}  // namespace hantu
