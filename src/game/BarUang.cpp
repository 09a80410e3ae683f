/*
 * Finds the label once in start() and rereads the stored "duit" in each update(), so a change made
 * elsewhere shows without any signal. Without a label nothing is written.
 */
#include "game/BarUang.h"

#include <string>

#include "platform/core/Registry.h"
#include "platform/store/Progress.h"
#include "platform/ui/Text.h"

namespace game {

HANTU_COMPONENT(BarUang) { t.field("teks", &BarUang::teks); }

void BarUang::start() { teks = object().getComponentInChildren<Text>(); }

void BarUang::update() {
  if (Text* label = teks.get()) label->setText(std::to_string(Progress::getInt("duit")));
}

}  // namespace game
