/*
 * Draws the upgrade panel from lists matched by position: entry i of TombolBeli, of CharData's
 * Upgrade and of DataItem all belong to track i. The levels come from the saved progress whenever
 * the panel is enabled. A purchase raises an entry of DataItem and calls SetData, which saves the
 * levels and redraws the frames.
 */
#include "shop/CanvasUpgrade.h"

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/math/Format.h"
#include "platform/store/Progress.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Texture.h"
#include "shop/DataUprageChar.h"
#include "shop/FrameBeliUpgrade.h"

namespace shop {

HANTU_COMPONENT(CanvasUpgrade) {
  t.staticField("instance", &CanvasUpgrade::instance);
  t.field("CharData", &CanvasUpgrade::CharData);
  t.field("ID_Darah", &CanvasUpgrade::ID_Darah);
  t.field("ID_Lari", &CanvasUpgrade::ID_Lari);
  t.field("ID_Score", &CanvasUpgrade::ID_Score);
  t.field("ID_Koin", &CanvasUpgrade::ID_Koin);
  t.field("DataItem", &CanvasUpgrade::DataItem);
  t.field("TombolBeli", &CanvasUpgrade::TombolBeli);
  t.entry("AmbilData", &CanvasUpgrade::AmbilData);
  t.entry("SetData", &CanvasUpgrade::SetData);
  t.entry("CheckTombolBeli", &CanvasUpgrade::CheckTombolBeli);
}

void CanvasUpgrade::onCreate() { instance = this; }

void CanvasUpgrade::onEnable() {
  instance = this;
  AmbilData();
}

void CanvasUpgrade::AmbilData() {
  ID_Darah = storedLevel(*this, 0);
  ID_Lari = storedLevel(*this, 1);
  ID_Score = storedLevel(*this, 2);
  ID_Koin = storedLevel(*this, 3);
  // This list is the working copy that purchases change; the four ID fields keep the levels as
  // last loaded.
  DataItem = {ID_Darah, ID_Lari, ID_Score, ID_Koin};
  Log::developer("Data Terambil");
  CheckTombolBeli();
}

void CanvasUpgrade::SetData() {
  // Both limits count: there are four keys, and DataItem is a registered field that may hold fewer
  // entries.
  for (int i = 0; i < 4 && i < static_cast<int>(DataItem.size()); ++i) Progress::setInt(kUpgradeKeys[i], DataItem[i]);
  CheckTombolBeli();
}

void CanvasUpgrade::CheckTombolBeli() {
  if (!present(CharData, "CharData")) return;
  for (size_t i = 0; i < TombolBeli.size(); ++i) {
    FrameBeliUpgrade* frame = TombolBeli[i].get();
    const DataUprageChar::DataUpgrade* track = element(CharData->Upgrade, static_cast<int>(i), "CharData.Upgrade");
    const int* level = element(DataItem, static_cast<int>(i), "DataItem");
    // A gap in one of the three lists skips this frame only.
    if (!frame || !track || !level) continue;
    const int n = static_cast<int>(track->Value.size());
    if (frame->TeksAtas) frame->TeksAtas->setText(track->NamaUpgrade);
    if (frame->GambarTengah) frame->GambarTengah->picture = track->GambarIcon;
    // The next level is on sale only if it has both a value and a price. With 5 of each, level 3
    // passes (3 < 4 and 4 < 5), and level 4 fails the first test.
    const bool below = *level < n - 1 && *level + 1 < static_cast<int>(track->Harga.size());
    if (frame->TeksLevel)
      frame->TeksLevel->setText("LEVEL " + std::to_string(below ? *level + 1 : n) + "/" + std::to_string(n));
    if (frame->TeksTombol) frame->TeksTombol->setText(below ? formatReal(track->Harga[*level + 1]) : "LEVEL MAX");
    if (frame->Tombol) frame->Tombol->setInteractable(below);
    if (frame->IkonHarga) frame->IkonHarga->setActive(below);
  }
}

}  // namespace shop
