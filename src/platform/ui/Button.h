#pragma once
// A button: a press and release on it raises `onClick` once, with the designer's calls first
// and then code listeners (onClick.addListener(owner, fn)). `onPress` and `onRelease` follow
// the finger itself, for buttons that act while held (run).
#include "platform/core/EventHook.h"
#include "platform/ui/Selectable.h"

namespace hantu {

class Button final : public Selectable {
 public:
  EventHook onClick;
  EventHook onPress;
  EventHook onRelease;

  // What a click does; nothing while the button is not pressable. The runner's "press".
  void click();
  void press();
  void release();

 protected:
  void clicked(const PointerEvent&) override { click(); }
  void pressed(const PointerEvent&) override { press(); }
  void released(const PointerEvent&) override { release(); }
};

}  // namespace hantu
