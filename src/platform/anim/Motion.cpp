/*
 * Computes the offset of a motion channel at a given time and applies such offsets to the parts of
 * a model. A PartPose user binds its parts once, which records their rest pose, then for each
 * frame calls beginFrame(), add() per channel and apply(). restore() has to come before clear(),
 * because clearing forgets the rest poses.
 */
#include "platform/anim/Motion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace hantu {

const char* motionKindName(MotionKind kind) {
  switch (kind) {
    case MotionKind::Bob: return "bob";
    case MotionKind::Swing: return "swing";
    case MotionKind::Lean: return "lean";
    case MotionKind::Spin: return "spin";
    case MotionKind::Turn: return "turn";
    case MotionKind::Shift: return "shift";
  }
  return "?";
}

MotionOffset evaluate(const MotionChannel& c, double seconds, double length, float weight) {
  constexpr double tau = 2 * std::numbers::pi;
  // The phase is converted from degrees to radians. At frequency 0.5 and phase 90 the wave starts
  // at 1 and reaches 0 after half a second.
  const double wave = std::sin(tau * c.frequency * seconds + c.phase * std::numbers::pi / 180.0);
  Vec3 axis = c.axis.normalized();
  MotionOffset out;
  switch (c.kind) {
    case MotionKind::Bob: out.position = axis * static_cast<float>(c.amplitude * wave * weight); break;
    case MotionKind::Shift: out.position = axis * (c.amplitude * weight); break;
    case MotionKind::Swing:
      out.rotation = Quat::angleAxis(static_cast<float>(c.amplitude * wave * weight), axis);
      break;
    case MotionKind::Lean: out.rotation = Quat::angleAxis(c.amplitude * weight, axis); break;
    case MotionKind::Spin: {
      // Whole turns are dropped first so the angle keeps its precision on long loops.
      double turns = c.frequency * seconds;
      turns -= std::floor(turns);
      out.rotation = Quat::angleAxis(static_cast<float>(360.0 * turns * weight), axis);
      break;
    }
    case MotionKind::Turn: {
      // A clip without a length counts as complete, which gives the full turn and avoids dividing
      // by zero.
      double u = length > 0 ? std::clamp(seconds / length, 0.0, 1.0) : 1.0;
      // Starts and ends with zero slope: a quarter of the way through, u = 0.25 gives 0.15625, so
      // a 180° turn stands at about 28°.
      double eased = u * u * (3 - 2 * u);
      out.rotation = Quat::angleAxis(static_cast<float>(c.amplitude * eased * weight), axis);
      break;
    }
  }
  return out;
}

int PartPose::bind(SceneObject& root, const std::string& path, const std::string& owner) {
  // Channels naming the same path share one part, so their offsets combine and the rest pose is
  // recorded only once.
  for (size_t i = 0; i < parts_.size(); ++i)
    if (parts_[i].path == path) return static_cast<int>(i);
  SceneObject* target = &root;
  if (!path.empty()) {
    Transform* t = root.transform().find(path);
    if (!t) {
      for (const std::string& m : missing_)
        if (m == path) return -1;
      missing_.push_back(path);
      Log::warning(owner + ": no part '" + path + "' below '" + root.path() + "'; its motion is skipped");
      return -1;
    }
    target = &t->object();
  }
  Transform& t = target->transform();
  // The current local pose becomes the rest pose, so binding must happen before any motion has
  // moved the part, or after restore().
  parts_.push_back({path, Ref<SceneObject>(target), t.localPosition(), t.localRotation(), {}, {}});
  return static_cast<int>(parts_.size() - 1);
}

void PartPose::clear() {
  parts_.clear();
  missing_.clear();
}

void PartPose::beginFrame() {
  for (Part& p : parts_) {
    p.position = {};
    p.rotation = {};
  }
}

// Ignores the -1 that bind() gives for a missing part, so callers can pass it on unchecked.
// Rotations multiply in call order, so the order of a clip's channels can change the result.
void PartPose::add(int part, const MotionOffset& offset) {
  if (part < 0 || static_cast<size_t>(part) >= parts_.size()) return;
  Part& p = parts_[part];
  p.position += offset.position;
  p.rotation = p.rotation * offset.rotation;
}

void PartPose::apply() {
  for (Part& p : parts_) {
    SceneObject* o = p.object.get();
    if (!o) continue;
    // The offset is turned by the rest rotation, so a channel's axis is relative to the part's
    // rest orientation rather than its parent's axes.
    o->transform().setLocalPosition(p.restPosition + p.restRotation * p.position);
    o->transform().setLocalRotation((p.restRotation * p.rotation).normalized());
  }
}

void PartPose::restore() {
  for (Part& p : parts_) {
    if (SceneObject* o = p.object.get()) {
      o->transform().setLocalPosition(p.restPosition);
      o->transform().setLocalRotation(p.restRotation);
    }
  }
}

}  // namespace hantu
