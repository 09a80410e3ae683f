/*
 * Switches its own object on or off; a request made while MapOpen is true is dropped, not kept for
 * later.
 */
#include "quests/SpecialTrigger.h"

#include "platform/core/Registry.h"
#include "quests/MapKameraGerak.h"

namespace game {

HANTU_COMPONENT(SpecialTrigger) { t.entry("Aktif", &SpecialTrigger::Aktif); }

void SpecialTrigger::Aktif(bool aktif) {
  if (MapKameraGerak::MapOpen) return;
  object().setActive(aktif);
}

}  // namespace game
