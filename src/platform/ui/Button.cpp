#include "platform/ui/Button.h"

#include "platform/core/Registry.h"

namespace hantu {

HANTU_COMPONENT(Button) {
  t.base<Selectable>();
  t.field("onClick", &Button::onClick);
  t.entry("Click", &Button::click);
}

void Button::click() {
  if (interactable() && isActiveAndEnabled()) onClick.invoke();
}

}  // namespace hantu
