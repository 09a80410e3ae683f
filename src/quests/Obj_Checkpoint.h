#pragma once
// A teleport point. Reaching it makes it the one active checkpoint and unlocks it for good as a
// teleport destination ("Tp_" + its number in the saved progress); its marker takes the
// unlocked or the locked colour.
#include <array>

#include "platform/core/Component.h"
#include "platform/core/EventHook.h"
#include "platform/math/Vec.h"

namespace hantu {
class SpriteRenderer;
}

namespace game {

using namespace hantu;

class Item_Kunci;

class Obj_Checkpoint : public Component {
 public:
  bool IsActive = false;
  int IDTeleport = 0;
  bool TeleportTerbuka = false;
  Ref<SpriteRenderer> GambarTeleport;
  std::array<Color, 2> WarnaTerbuka{Color{0.55f, 1.0f, 0.75f, 1}, Color{0.45f, 0.45f, 0.5f, 1}};
  EventHook OnGakAktif;
  EventHook OnAktif;
  std::array<Ref<Item_Kunci>, 2> Popup;

  void start() override;

  void v_CheckAktif();
  void v_SetAktif(bool Aktif);
  void CheckTerbuka();
  bool v_CheckTpTerbuka() { return TeleportTerbuka; }
  void v_SetInfo();

  std::string key() const { return "Tp_" + std::to_string(IDTeleport); }
};

}  // namespace game
