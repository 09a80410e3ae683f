#pragma once
// The camera drag area: touchDist() is how far the finger (or the mouse, button held) that
// pressed inside it moved during this frame, in pixels, y up; zero in frames without
// movement and whenever nothing holds it. Drags fed by the runner add to it, and so does a
// game controller's right stick: full tilt drags `padLookSpeed` pixels a second.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Vec.h"
#include "platform/ui/PointerHandler.h"

namespace hantu {

class TouchField final : public Component, public PointerHandler {
 public:
  float padLookSpeed = 900;
  Vec2 touchDist() const;
  bool isPressed() const { return pointerId_ >= 0; }

  bool isHitArea() const override { return true; }
  void pointerDown(const PointerEvent& e) override;
  void pointerDrag(const PointerEvent& e) override;
  void pointerUp(const PointerEvent& e) override;
  void onDisable() override { pointerId_ = -1; }

 private:
  Vec2 dist_;
  uint64_t distFrame_ = 0;
  int pointerId_ = -1;
};

}  // namespace hantu
