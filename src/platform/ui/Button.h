#pragma once
// A button: a press and release on it raises `onClick` once, with the designer's calls first
// and then code listeners (onClick.addListener(owner, fn)).
#include "platform/core/EventHook.h"
#include "platform/ui/Selectable.h"

namespace hantu {

class Button final : public Selectable {
 public:
  EventHook onClick;

  // What a click does; nothing while the button is not pressable. The runner's "press".
  void click();

 protected:
  void clicked(const PointerEvent&) override { click(); }
};

}  // namespace hantu
