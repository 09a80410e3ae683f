#pragma once
// Interface sounds through the scene's shared sound player (sound ids: 0 press, 1 success,
// 2 coins after a video, 3 failure). A scene without one plays nothing.
#include "game/KumpulanSuara.h"

namespace game {

inline void mainkanSuara(int id) {
  if (KumpulanSuara* suara = KumpulanSuara::instance.get()) suara->PanggilSuara(id);
}

}  // namespace game
