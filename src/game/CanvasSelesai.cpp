/*
 * Each showing begins in onEnable(), which fixes the bonus in DapatKoin from the run's score,
 * saves the best score and opens the claim again. update() only moves the displayed counter
 * KoinSementar towards that bonus. Payment goes through Claim(), either directly or from Iklan(),
 * whose video result passes through BerhasilDouble() or BerhasilSingle(). The claimed_ flag is
 * shared by these paths, so whichever comes first uses up the showing's one payment.
 */
#include "game/CanvasSelesai.h"

#include <string>

#include "game/GameSystem.h"
#include "game/SuaraMenu.h"
#include "game/UI_Control.h"
#include "platform/ads/Ads.h"
#include "platform/core/Registry.h"
#include "platform/math/Format.h"
#include "platform/store/Progress.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace game {

HANTU_COMPONENT(CanvasSelesai) {
  t.staticField("instance", &CanvasSelesai::instance);
  t.field("Teks_Score", &CanvasSelesai::Teks_Score);
  t.field("Teks_Highscore", &CanvasSelesai::Teks_Highscore);
  t.field("Teks_Koin_Bonus", &CanvasSelesai::Teks_Koin_Bonus);
  t.field("Teks_Koin_Double", &CanvasSelesai::Teks_Koin_Double);
  t.field("KoinSementar", &CanvasSelesai::KoinSementar);
  t.field("DapatKoin", &CanvasSelesai::DapatKoin);
  t.field("Transisi", &CanvasSelesai::Transisi);
  t.field("TombolKlaim", &CanvasSelesai::TombolKlaim);
  t.entry("Claim", &CanvasSelesai::Claim);
  t.entry("Iklan", &CanvasSelesai::Iklan);
  t.entry("BerhasilDouble", &CanvasSelesai::BerhasilDouble);
  t.entry("BerhasilSingle", &CanvasSelesai::BerhasilSingle);
}

namespace {
int runScore() {
  GameSystem* hub = GameSystem::instance.get();
  return hub ? hub->DataScore : 0;
}
}  // namespace

void CanvasSelesai::onCreate() { instance = this; }

void CanvasSelesai::onEnable() {
  KoinSementar = 0;
  const int score = runScore();
  // The inner cast drops the part below a full hundred before multiplying: a score of 250 gives
  // 2.5, then 2, then 20 coins, and 99 gives none.
  DapatKoin = 10.0f * static_cast<float>(static_cast<int>(static_cast<float>(score) / 100.0f));
  if (score >= Progress::getInt("score")) Progress::setInt("score", score);
  claimed_ = false;
  setClaimButtons(true);
}

void CanvasSelesai::update() {
  // A fixed fraction per frame: it closes in on the bonus and never passes it.
  KoinSementar += (DapatKoin - KoinSementar) * 0.05f;
  const std::string counting = format00(KoinSementar);
  if (Text* t = Teks_Koin_Bonus.get()) t->setText(counting);
  if (Text* t = Teks_Koin_Double.get()) t->setText(counting);
  if (Text* t = Teks_Score.get()) t->setText(std::to_string(runScore()));
  if (Text* t = Teks_Highscore.get()) t->setText(std::to_string(Progress::getInt("score")));
}

void CanvasSelesai::Claim(bool dobel) {
  if (claimed_) return;
  // Tested before claimed_ is set, so a missing hub does not use up the claim.
  if (!present(GameSystem::instance, "GameSystem.instance")) return;
  claimed_ = true;
  setClaimButtons(false);
  // Pays from the fixed bonus, not from the running counter, so claiming early loses nothing: a
  // bonus of 20 pays 20, or 40 when doubled, even if the screen still shows less.
  const int bonus = static_cast<int>(DapatKoin);
  GameSystem::instance->Info_TambahKoin(dobel ? bonus * 2 : bonus);
}

void CanvasSelesai::Iklan(bool dobel) {
  // After the one claim of this showing a video would earn nothing.
  if (claimed_) return;
  Ads::instance().showRewardedVideo(*this, [this, dobel](bool watched) {
    if (dobel)
      BerhasilDouble(watched);
    else
      BerhasilSingle(watched);
  });
}

void CanvasSelesai::BerhasilDouble(bool Bener) {
  // A false result plays sound 3 and leaves claimed_ as it was, so the bonus can still be claimed
  // in another way.
  if (!Bener) {
    mainkanSuara(3);
    return;
  }
  Claim(true);
  if (present(Transisi, "Transisi")) Transisi->Btn_Restart();
  mainkanSuara(2);
}

void CanvasSelesai::BerhasilSingle(bool Bener) {
  if (Bener) Claim(false);
}

void CanvasSelesai::setClaimButtons(bool pressable) {
  for (const Ref<Button>& b : TombolKlaim)
    if (Button* button = b.get()) button->setInteractable(pressable);
}

}  // namespace game
