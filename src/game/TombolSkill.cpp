/*
 * Registers the button's fields by name; TavroDevSistemCooldown::update is what switches them
 * between ready and cooling.
 */
#include "game/TombolSkill.h"

#include "platform/core/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

HANTU_COMPONENT(TombolSkill) {
  t.field("Teks", &TombolSkill::Teks);
  t.field("Tombol", &TombolSkill::Tombol);
  t.field("Gambar", &TombolSkill::Gambar);
  t.field("Warna", &TombolSkill::Warna);
}

}  // namespace game
