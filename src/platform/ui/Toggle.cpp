/*
 * Flips a stored flag, mirrors it in the checkmark's enabled state and raises the event when the
 * flag changes.
 */
#include "platform/ui/Toggle.h"

#include "platform/core/Registry.h"

namespace hantu {

HANTU_COMPONENT(Toggle) {
  t.base<Selectable>();
  t.property("isOn", &Toggle::isOn, &Toggle::setIsOn);
  t.field("checkmark", &Toggle::checkmark);
  t.field("onValueChanged", &Toggle::onValueChanged);
}

void Toggle::setIsOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  // Done before the event, so listeners find the checkmark up to date.
  showCheckmark();
  if (isActiveAndEnabled()) onValueChanged.invoke();
}

void Toggle::showCheckmark() {
  if (Graphic* g = checkmark.get()) g->setEnabled(isOn_);
}

}  // namespace hantu
