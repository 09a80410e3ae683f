/*
 * Buys the next level of one track when its frame is pressed. The levels and prices belong to the
 * CanvasUpgrade panel, and ID picks the track in both. All checks come before the first change;
 * then the coins go, the level rises and is saved through the panel, and SistemUpgrade is called.
 */
#include "shop/FrameBeliUpgrade.h"

#include "game/GameSystem.h"
#include "game/SuaraMenu.h"
#include "platform/core/Registry.h"
#include "platform/store/Progress.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shop/CanvasUpgrade.h"
#include "shop/DataUprageChar.h"
#include "shop/SistemUpgrade.h"

namespace shop {

HANTU_COMPONENT(FrameBeliUpgrade) {
  t.field("ID", &FrameBeliUpgrade::ID);
  t.field("TeksAtas", &FrameBeliUpgrade::TeksAtas);
  t.field("GambarTengah", &FrameBeliUpgrade::GambarTengah);
  t.field("TeksLevel", &FrameBeliUpgrade::TeksLevel);
  t.field("TeksTombol", &FrameBeliUpgrade::TeksTombol);
  t.field("Tombol", &FrameBeliUpgrade::Tombol);
  t.field("IkonHarga", &FrameBeliUpgrade::IkonHarga);
  t.entry("FungsiTombol", &FrameBeliUpgrade::FungsiTombol);
}

void FrameBeliUpgrade::FungsiTombol() {
  game::mainkanSuara(0);
  if (!present(CanvasUpgrade::instance, "CanvasUpgrade.instance")) return;
  CanvasUpgrade& panel = *CanvasUpgrade::instance;
  if (!present(panel.CharData, "CanvasUpgrade.CharData")) return;
  const DataUprageChar::DataUpgrade* track = element(panel.CharData->Upgrade, ID, "CanvasUpgrade.CharData.Upgrade");
  // Points into the panel's own list, so raising the level through it is what SetData later saves.
  int* level = element(panel.DataItem, ID, "CanvasUpgrade.DataItem");
  if (!track || !level) return;
  // At the top there is no next price to read (the button is not pressable there anyway).
  const int next = *level + 1;
  // With 5 values, level 4 gives next = 5 and ends here, before Harga is read.
  if (next >= static_cast<int>(track->Value.size()) || next >= static_cast<int>(track->Harga.size())) return;
  const int coins = Progress::getInt("duit");
  const float price = track->Harga[next];
  if (price > static_cast<float>(coins)) {
    game::mainkanSuara(3);
    return;
  }
  // Tested before anything changes, so without a GameSystem neither the coins nor the level move.
  if (!present(game::GameSystem::instance, "GameSystem.instance")) return;
  game::GameSystem::instance->Info_TambahKoin(-static_cast<int>(price));
  *level += 1;
  panel.SetData();
  // Runs after the level is saved; a missing SistemUpgrade does not undo the purchase.
  if (present(SistemUpgrade::instance, "SistemUpgrade.instance")) SistemUpgrade::instance->AmbilData(false);
  game::mainkanSuara(1);
}

}  // namespace shop
