/*
 * Runs one clip at a time on an object: each advance() moves the clock, raises the events passed
 * since the last step, then poses the parts. begin() and stop() both bump generation_, which lets
 * advance() notice that an event handler changed the clip under it. parts_ holds one pose index
 * per motion channel, in the clip's order, so it is rebuilt or cleared together with playing_.
 */
#include "platform/anim/ClipPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimationEvents.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"

namespace hantu {

void ClipPlayer::onCreate() { world().need<AnimationSystem>().add(*this); }

void ClipPlayer::onEnable() {
  if (playAutomatically && clip) play();
}

const std::shared_ptr<AnimationClip>* ClipPlayer::find(std::string_view name) const {
  if (clip && clip->name == name) return &clip;
  for (const auto& c : clips)
    if (c && c->name == name) return &c;
  return nullptr;
}

bool ClipPlayer::play() {
  if (!clip) {
    if (std::find(warned_.begin(), warned_.end(), "") == warned_.end()) {
      warned_.push_back("");
      Log::warning("clip player on '" + object().path() + "' has no default clip to play");
    }
    return false;
  }
  return play(clip->name);
}

bool ClipPlayer::play(std::string_view name) {
  const std::shared_ptr<AnimationClip>* next = find(name);
  if (!next) {
    if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
      warned_.emplace_back(name);
      Log::warning("clip player on '" + object().path() + "' has no clip '" + std::string(name) + "'");
    }
    return false;
  }
  if (playing_ == *next) return true;
  begin(*next);
  return true;
}

void ClipPlayer::begin(const std::shared_ptr<AnimationClip>& next) {
  // The parts go back to their rest pose before the new clip takes its own.
  pose_.restore();
  pose_.clear();
  parts_.clear();
  playing_ = next;
  time_ = 0;
  // Just below zero, so an event at time 0 lies above the lower bound in advance() and fires on
  // the first step, even one of 0 seconds.
  firedThrough_ = -1e-9;
  ++generation_;
  for (const MotionChannel& c : next->motion)
    parts_.push_back(pose_.bind(object(), c.part, "clip player on '" + object().path() + "'"));
}

void ClipPlayer::stop() {
  pose_.restore();
  pose_.clear();
  parts_.clear();
  playing_.reset();
  ++generation_;
}

void ClipPlayer::advance(float seconds) {
  if (!playing_) return;
  // Keeps the clip alive for the whole step, since a handler may stop the player or start another
  // clip while c is still in use.
  std::shared_ptr<AnimationClip> current = playing_;
  const AnimationClip& c = *current;
  time_ += std::max(0.0f, seconds);
  const double from = firedThrough_;
  const double to = time_;
  // Recorded before any event is sent, so events skipped by the early return below are not raised
  // by a later step.
  firedThrough_ = std::max(from, to);
  Ref<ClipPlayer> self(this);
  const uint64_t generation = generation_;
  if (to > from) {
    const double length = c.length;
    long first = 0, last = 0;
    if (c.loop) {
      first = from < 0 ? 0 : static_cast<long>(std::floor(from / length));
      last = static_cast<long>(std::floor(to / length));
      // At most nine passes are searched, ending with the latest, which bounds the work when a
      // long step covers many short loops.
      first = std::max(first, last - 8);
    }
    for (long pass = first; pass <= last; ++pass)
      for (const AnimationEvent& e : c.events) {
        // The window excludes from and includes to, so an event on a step's boundary is not raised
        // twice. With a 2 s loop and an event at 0.5 s, a step from 1.9 to 2.6 tries passes 0 and
        // 1: 0.5 is skipped and 2.5 fires.
        const double at = static_cast<double>(pass) * length + e.time;
        if (at <= from || at > to) continue;
        sendAnimationEvent(object(), e.function, e.arg);
        // The handler may have destroyed this component, so self must be tested before any member
        // is read.
        if (!self || generation_ != generation || !isActiveAndEnabled()) return;
      }
  }
  applyPose();
  if (!c.loop && time_ >= c.length) {
    // Ended: the last pose stays, and the parts' rest pose is taken afresh next time.
    playing_.reset();
    pose_.clear();
    parts_.clear();
  }
}

void ClipPlayer::applyPose() {
  const AnimationClip& c = *playing_;
  const double held = c.loop ? time_ : std::min(time_, static_cast<double>(c.length));
  // Turn eases over a single pass and gets the wrapped time: 5 s into a 2 s loop is 1 s. The other
  // kinds get the running time, so a wave whose period does not fit the length does not jump when
  // the loop restarts.
  const double pass = c.loop ? std::fmod(time_, static_cast<double>(c.length)) : held;
  pose_.beginFrame();
  for (size_t i = 0; i < c.motion.size(); ++i)
    pose_.add(parts_[i], evaluate(c.motion[i], c.motion[i].kind == MotionKind::Turn ? pass : held, c.length, 1));
  pose_.apply();
}

HANTU_COMPONENT(ClipPlayer) {
  t.field("clip", &ClipPlayer::clip);
  t.field("clips", &ClipPlayer::clips);
  t.field("playAutomatically", &ClipPlayer::playAutomatically);
  t.entry("Play", &ClipPlayer::playEntry);
}

}  // namespace hantu
