#pragma once
// Components that take the pointer: buttons, sliders, the joystick, the drag area, and any
// game component that wants presses on its interface rectangle. A component implements this
// next to Component:
//
//   class MapTap : public Component, public PointerHandler {
//     void pointerClick(const PointerEvent& e) override { ... }
//   };
//
// The interface finds the topmost raycast target under a press and gives the press to the
// first running handler on that object or its nearest ancestor. That handler keeps the
// pointer until it is released (drags go to it even outside its rectangle).
#include "platform/math/Vec.h"
#include "platform/ui/UiDrawList.h"

namespace hantu {

struct PointerEvent {
  int pointerId = 0;        // 0 the mouse or first finger, 1.. further fingers
  Vec2 position;            // pixels, bottom-left origin, y up (as the input reports)
  Vec2 screenPosition;      // the same point in top-left pixels (as ScreenRect)
  Vec2 delta;               // movement this frame, pixels, y up
  Vec2 pressPosition;       // where the press began, pixels, y up
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;

  // False: the pointer passes through to whatever is below (a button that is not pressable).
  virtual bool acceptsPointer() const { return true; }
  // True: the handler's own rectangle catches the pointer, with no picture needed.
  virtual bool isHitArea() const { return false; }

  virtual void pointerDown(const PointerEvent&) {}
  virtual void pointerDrag(const PointerEvent&) {}
  virtual void pointerUp(const PointerEvent&) {}
  // Released over the handler that took the press.
  virtual void pointerClick(const PointerEvent&) {}
};

}  // namespace hantu
