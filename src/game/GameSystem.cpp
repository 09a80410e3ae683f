/*
 * Holds the run's score and coin balance and keeps their labels in step. onCreate() publishes the
 * instance through which other components reach it, and start() loads the coins and fills both
 * labels. Info_TambahScore() and Info_TambahKoin() then change a value, rewrite its label and
 * pulse its bar. Coins are stored on each change, while the score stays in memory here.
 */
#include "game/GameSystem.h"

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/store/Progress.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

HANTU_COMPONENT(GameSystem) {
  t.staticField("instance", &GameSystem::instance);
  t.staticField("NewGame", &GameSystem::NewGame);
  t.staticField("SaveScore", &GameSystem::SaveScore);
  t.field("UI_Selesai", &GameSystem::UI_Selesai);
  t.field("Player", &GameSystem::Player);
  t.field("Teks_Uang", &GameSystem::Teks_Uang);
  t.field("Teks_Score", &GameSystem::Teks_Score);
  t.field("Bar_Uang", &GameSystem::Bar_Uang);
  t.field("Bar_Score", &GameSystem::Bar_Score);
  t.field("DataScore", &GameSystem::DataScore);
  t.field("DataDuit", &GameSystem::DataDuit);
  t.field("GamePaused", &GameSystem::GamePaused);
  t.field("Bar_Bintang", &GameSystem::Bar_Bintang);
  t.field("Obj_Bintang", &GameSystem::Obj_Bintang);
  t.field("Level_Bintang", &GameSystem::Level_Bintang);
  t.field("Max_Musuh", &GameSystem::Max_Musuh);
  t.field("TempatSpawnMusuh", &GameSystem::TempatSpawnMusuh);
  t.entry("Info_TambahScore", &GameSystem::Info_TambahScore);
  t.entry("Info_TambahKoin", &GameSystem::Info_TambahKoin);
  t.entry("GameSelesai", &GameSystem::GameSelesai);
}

void GameSystem::onCreate() { instance = this; }

void GameSystem::start() {
  Log::developer(NewGame ? "True" : "False");
  DataDuit = Progress::getInt("duit");
  if (present(Teks_Score, "Teks_Score")) Teks_Score->setText(std::to_string(DataScore));
  if (present(Teks_Uang, "Teks_Uang")) Teks_Uang->setText(std::to_string(DataDuit));
}

void GameSystem::Info_TambahScore(int Score) {
  DataScore += Score;
  // SaveScore is static and keeps its sum when the hub is replaced, whereas DataScore belongs to
  // this instance.
  SaveScore += Score;
  if (present(Teks_Score, "Teks_Score")) Teks_Score->setText(std::to_string(DataScore));
  pulse(Bar_Score, "Bar_Score");
}

// If DataDuit still says 150 but a shop has left 100 in storage, a gain of 20 gives 120, not 170.
void GameSystem::Info_TambahKoin(int Score) {
  // Shops and free-coin rewards write "duit" directly; starting from the stored balance keeps
  // their changes instead of overwriting them with a stale total.
  DataDuit = Progress::getInt("duit") + Score;
  if (present(Teks_Uang, "Teks_Uang")) Teks_Uang->setText(std::to_string(DataDuit));
  pulse(Bar_Uang, "Bar_Uang");
  Progress::setInt("duit", DataDuit);
}

// A CanvasSelesai on the panel works out its bonus when it is enabled, so the last points must be
// added before this call. Points added later still show in its score but do not raise that bonus.
void GameSystem::GameSelesai() {
  if (present(UI_Selesai, "UI_Selesai")) UI_Selesai->setActive(true);
}

// A missing bar skips only the animation; the caller carries on, and for coins that includes the
// save.
void GameSystem::pulse(const Ref<SceneObject>& bar, std::string_view field) {
  if (!present(bar, field)) return;
  // Every change pulses again from 2: the newest tween wins over one still running.
  bar->transform().setLocalScale({2, 2, 2});
  // OutBack overshoots its target, so the bar shrinks slightly below normal size before settling
  // at 1.
  Tween::scale(*bar, {1, 1, 1}, 0.4f).setEase(Ease::OutBack);
}

}  // namespace game
