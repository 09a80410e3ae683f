#include "platform/ui/Button.h"

#include "platform/core/Registry.h"

namespace hantu {

HANTU_COMPONENT(Button) {
  t.base<Selectable>();
  t.field("onClick", &Button::onClick);
  t.field("onPress", &Button::onPress);
  t.field("onRelease", &Button::onRelease);
  t.entry("Click", &Button::click);
  t.entry("Press", &Button::press);
  t.entry("Release", &Button::release);
}

void Button::click() {
  if (interactable() && isActiveAndEnabled()) onClick.invoke();
}

void Button::press() {
  if (!interactable() || !isActiveAndEnabled()) return;
  showPressed(true);
  onPress.invoke();
}

// A release always reaches the designer's calls, so a held action (running) cannot stick on
// when the button turns unpressable under the finger.
void Button::release() {
  showPressed(false);
  if (isActiveAndEnabled()) onRelease.invoke();
}

}  // namespace hantu
