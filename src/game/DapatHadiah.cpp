/*
 * Passes score and coin amounts unchanged to the shared GameSystem. Both calls need a hub whose
 * onCreate() has already set the instance.
 */
#include "game/DapatHadiah.h"

#include "game/GameSystem.h"
#include "platform/core/Registry.h"

namespace game {

HANTU_COMPONENT(DapatHadiah) {
  t.entry("TambahScore", &DapatHadiah::TambahScore);
  t.entry("TambahKoin", &DapatHadiah::TambahKoin);
}

void DapatHadiah::TambahScore(int score) { GameSystem::instance->Info_TambahScore(score); }

void DapatHadiah::TambahKoin(int score) { GameSystem::instance->Info_TambahKoin(score); }

}  // namespace game
