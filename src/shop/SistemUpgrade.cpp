/*
 * Turns the four stored upgrade levels into player stats. AmbilData reads the levels into the ID
 * fields and hands over to SetData, which looks each one up through value and writes the results
 * to the player. start does this once after a short wait; a later call to AmbilData repeats the
 * whole path from the store.
 */
#include "shop/SistemUpgrade.h"

#include <algorithm>

#include "game/TavroDevKontrol3D.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/store/Progress.h"
#include "shop/DataUprageChar.h"

namespace shop {

HANTU_COMPONENT(SistemUpgrade) {
  t.staticField("instance", &SistemUpgrade::instance);
  t.field("CharData", &SistemUpgrade::CharData);
  t.field("ID_Darah", &SistemUpgrade::ID_Darah);
  t.field("ID_Lari", &SistemUpgrade::ID_Lari);
  t.field("ID_Score", &SistemUpgrade::ID_Score);
  t.field("ID_Koin", &SistemUpgrade::ID_Koin);
  t.entry("AmbilData", &SistemUpgrade::AmbilData);
  t.entry("SetData", &SistemUpgrade::SetData);
}

void SistemUpgrade::onCreate() { instance = this; }

void SistemUpgrade::start() { startSequence(applyShortlyAfterStart()); }

// The wait gives the other components time to start before SetData needs the player's instance and
// character table.
Sequence SistemUpgrade::applyShortlyAfterStart() {
  co_await wait(0.1f);
  AmbilData(true);
}

void SistemUpgrade::AmbilData(bool) {
  ID_Darah = storedLevel(*this, 0);
  ID_Lari = storedLevel(*this, 1);
  ID_Score = storedLevel(*this, 2);
  ID_Koin = storedLevel(*this, 3);
  Log::developer("Data Terambil");
  SetData(false);
}

void SistemUpgrade::SetData(bool) {
  if (!present(CharData, "CharData") || !present(game::TavroDevKontrol3D::instance, "TavroDevKontrol3D.instance")) return;
  game::TavroDevKontrol3D& player = *game::TavroDevKontrol3D::instance;
  const auto* karakter = element(player._Karakter, game::TavroDevKontrol3D::IDKarakter, "TavroDevKontrol3D._Karakter");
  if (!karakter) return;
  const auto& stats = karakter->StatKarakter;
  // One track feeds both speeds. With SPD 5, SPD_Lari 8 and a table value of 0.5, walking gets 5.5
  // and running 8 + 0.5 + 3 = 11.5.
  const float speed = value(1, ID_Lari);
  player.MaxHP = static_cast<float>(stats.MaxHP) + value(0, ID_Darah);
  player.PlayerSpeed = stats.SPD + speed;
  player.PlayerSpeedLari = stats.SPD_Lari + speed + 3;
  player.DoubleScore = value(2, ID_Score);
  player.DoubleKoin = value(3, ID_Koin);
  player.SetMaxDarahAja();
  // Nothing writes "PosX": the player comes back at full health.
  if (!Progress::hasKey("PosX")) player.SetMaxDarah();
}

float SistemUpgrade::value(int track, int level) {
  const DataUprageChar::DataUpgrade* t = element(CharData->Upgrade, track, "CharData.Upgrade");
  if (!t || t->Value.empty()) {
    reportDesignerError("CharData", "has no values for track " + std::to_string(track));
    // The fallback has no effect on the stat: tracks 0 and 1 are added, so 0, while tracks 2 and 3
    // multiply, so 1.
    return track >= 2 ? 1.0f : 0.0f;
  }
  // With five values last is 4, so a stored 7 is logged and reads Value[4]; a negative level reads
  // Value[0] without a log line.
  const int last = static_cast<int>(t->Value.size()) - 1;
  if (level > last) {
    Log::developer(describe() + ": the stored \"" + kUpgradeKeys[track] + "\" is " + std::to_string(level) +
                   ", past the last level " + std::to_string(last) + "; it reads as the last level");
    level = last;
  }
  return t->Value[std::max(level, 0)];
}

}  // namespace shop
