/*
 * Lets hooks change a prompt's label directly and its icon by index into the Gambar list.
 */
#include "quests/SetInteraksi.h"

#include "platform/core/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

HANTU_COMPONENT(SetInteraksi) {
  t.field("Gambar", &SetInteraksi::Gambar);
  t.field("Teks", &SetInteraksi::Teks);
  t.field("ObjGambar", &SetInteraksi::ObjGambar);
  t.entry("v_Set", &SetInteraksi::v_Set);
  t.entry("v_SetGambbar", &SetInteraksi::v_SetGambbar);
}

void SetInteraksi::v_Set(std::string tek) {
  if (present(Teks, "Teks")) Teks->setText(tek);
}

void SetInteraksi::v_SetGambbar(int id) {
  if (!present(ObjGambar, "ObjGambar")) return;
  // An id for which element finds no entry leaves the current picture in place.
  if (auto* picture = element(Gambar, id, "Gambar")) ObjGambar->picture = *picture;
}

}  // namespace game
