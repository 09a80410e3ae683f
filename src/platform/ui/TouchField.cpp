/*
 * Sums one finger's drag deltas for the current frame and adds the input system's drags when read.
 */
#include "platform/ui/TouchField.h"

#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"

namespace hantu {

HANTU_COMPONENT(TouchField) {
  t.field("padLookSpeed", &TouchField::padLookSpeed);
  t.readOnly("touchDist", &TouchField::touchDist);
}

Vec2 TouchField::touchDist() const {
  // A sum from an earlier frame counts as zero, so nothing has to clear it.
  Vec2 d = distFrame_ == world().time().frameCount ? dist_ : Vec2{};
  if (const InputSystem* in = world().subsystem<InputSystem>()) {
    d += in->codeDrag();
    // A controller's right stick drags as a finger would, at padLookSpeed at full tilt.
    d += in->padLook() * (padLookSpeed * world().time().unscaledDeltaTime);
  }
  return d;
}

void TouchField::pointerDown(const PointerEvent& e) {
  // The first finger owns the field until it lifts or the field is disabled.
  if (pointerId_ < 0) pointerId_ = e.pointerId;
}

void TouchField::pointerDrag(const PointerEvent& e) {
  if (e.pointerId != pointerId_) return;
  const uint64_t frame = world().time().frameCount;
  // Several drags in one frame add up; the first of a new frame starts from zero.
  if (distFrame_ != frame) {
    dist_ = {};
    distFrame_ = frame;
  }
  dist_ += e.delta;
}

void TouchField::pointerUp(const PointerEvent& e) {
  if (e.pointerId == pointerId_) pointerId_ = -1;
}

}  // namespace hantu
