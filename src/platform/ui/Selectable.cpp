/*
 * Keeps three flags of a pressable widget, for interactable, the pressed look and the held finger,
 * and turns pointer events into the pressed, released and clicked hooks that subclasses override.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/Registry.h"

namespace hantu {

HANTU_COMPONENT(Selectable) {
  t.property("interactable", &Selectable::interactable, &Selectable::setInteractable);
  t.field("disabledTint", &Selectable::disabledTint);
  t.field("pressedTint", &Selectable::pressedTint);
  t.field("targetGraphic", &Selectable::targetGraphic);
}

void Selectable::setInteractable(bool on) {
  interactable_ = on;
  // Drops only the look: held_ stays, so lifting the finger still reaches released().
  if (!on) pressed_ = false;
}

Graphic* Selectable::target() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return object().getComponent<Graphic>();
}

Color Selectable::currentTint() const {
  if (!interactable_) return disabledTint;
  if (pressed_) return pressedTint;
  return Color::white();
}

void Selectable::pointerDown(const PointerEvent& e) {
  pressed_ = true;
  held_ = true;
  pressed(e);
}

void Selectable::pointerUp(const PointerEvent& e) {
  bool was = held_;
  pressed_ = false;
  held_ = false;
  // Judged by held_, not by the look, which showPressed() can change without a finger.
  if (was) released(e);
}

void Selectable::pointerClick(const PointerEvent& e) {
  if (interactable_) clicked(e);
}

}  // namespace hantu
