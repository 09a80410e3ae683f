/*
 * Reads the saved "duit" count again on each update, so a changed balance needs no signal to reach
 * the label.
 */
#include "game/TextDuit.h"

#include "platform/core/Registry.h"
#include "platform/math/Format.h"
#include "platform/store/Progress.h"
#include "platform/ui/Text.h"

namespace game {

HANTU_COMPONENT(TextDuit) { t.field("Teks", &TextDuit::Teks); }

void TextDuit::update() {
  if (present(Teks, "Teks")) Teks->setText(formatN0(Progress::getInt("duit")));
}

}  // namespace game
