#pragma once
// The on-screen stick. Dragging from inside its rectangle moves the stick; its values run
// from -1 to 1 on each axis (the handle's offset from the centre over `handleRange` times the
// half size) and fall back to 0 on release. On a desktop W A S D and the arrow keys drive it
// too (Space and Left Shift keep their own meaning), and the runner can hold it at a value.
//
// Each source is shaped the same way: the other axis is dropped for a one-axis stick; a
// value whose length is at most `deadZone` reads as 0 and one longer than 1 is shortened to 1;
// snapping turns an axis into -1, 0 or 1 (with both axes, an axis reads 0 within 22.5 degrees
// of the other axis, so the stick snaps to eight directions).
#include "platform/core/Component.h"
#include "platform/math/Vec.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"

namespace hantu {

enum class JoystickAxes { Both, Horizontal, Vertical };

class VirtualJoystick final : public Component, public PointerHandler {
 public:
  float handleRange = 1;
  float deadZone = 0;
  JoystickAxes axes = JoystickAxes::Both;
  bool snapX = false;
  bool snapY = false;
  bool keyboard = true;
  Ref<RectTransform> handle;  // moved to show where the stick is

  float horizontal() const { return direction().x; }
  float vertical() const { return direction().y; }
  Vec2 direction() const;
  bool isHeld() const { return pointerId_ >= 0; }

  // The shaping above, for a raw value (exposed for the runner and tests).
  Vec2 shape(Vec2 raw) const;

  bool isHitArea() const override { return true; }
  void pointerDown(const PointerEvent& e) override;
  void pointerDrag(const PointerEvent& e) override;
  void pointerUp(const PointerEvent& e) override;
  void onDisable() override;
  void lateUpdate() override;

 private:
  Vec2 raw() const;
  void follow(const PointerEvent& e);

  Vec2 pointerInput_;
  int pointerId_ = -1;
};

}  // namespace hantu
