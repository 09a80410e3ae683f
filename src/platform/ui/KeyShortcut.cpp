/*
 * Polls one named key each frame and passes its presses and releases to the Button on the same
 * object.
 */
#include "platform/ui/KeyShortcut.h"

#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Key.h"
#include "platform/ui/Button.h"

namespace hantu {

HANTU_COMPONENT(KeyShortcut) { t.field("key", &KeyShortcut::key); }

void KeyShortcut::onEnable() { enabledFrame_ = world().time().frameCount; }

void KeyShortcut::update() {
  std::optional<Key> k = keyFromName(key);
  if (!k) {
    reportDesignerError("key", "names no key ('" + key + "')");
    return;
  }
  InputSystem* input = world().subsystem<InputSystem>();
  Button* button = object().getComponent<Button>();
  if (!input || !present(button, "Button")) return;
  // Only the press is held back in the enabling frame. The release below goes through regardless,
  // so a button held down by the key is let go.
  if (input->keyPressedThisFrame(*k) && world().time().frameCount != enabledFrame_) {
    button->press();
    button->click();
  }
  if (input->keyReleasedThisFrame(*k)) button->release();
}

}  // namespace hantu
