/*
 * Carries out menu commands, largely by passing them to the world, the ads service, the saved
 * progress or static game state. A scene change takes two steps: a Btn_ method stores the target
 * in Scene_Name and starts the closing animation, then WhereToMove checks that name and requests
 * the load. Free coins are split the same way: IklanGratisDuit keeps the amount and asks for the
 * video, and GratisDuit pays once the outcome is known.
 */
#include "game/UI_Control.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>

#include "game/GameSystem.h"
#include "game/SuaraMenu.h"
#include "game/TavroDevKontrol3D.h"
#include "platform/ads/Ads.h"
#include "platform/anim/Animator.h"
#include "platform/core/Asset.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/data/SceneLoader.h"
#include "platform/net/WebLink.h"
#include "platform/store/Progress.h"

namespace game {

HANTU_COMPONENT(UI_Control) {
  t.staticField("Scene_Name", &UI_Control::Scene_Name);
  t.staticField("SaveScene", &UI_Control::SaveScene);
  t.field("OnEnables", &UI_Control::OnEnables);
  t.field("OnDisables", &UI_Control::OnDisables);
  t.field("SaveDuit", &UI_Control::SaveDuit);
  t.entry("SaveSceneName", &UI_Control::SaveSceneName);
  t.entry("Fungsi_Iklan", &UI_Control::Fungsi_Iklan);
  t.entry("CheckNewGame", &UI_Control::CheckNewGame);
  t.entry("SetTime", &UI_Control::SetTime);
  t.entry("close", &UI_Control::close);
  t.entry("CustomSuara", &UI_Control::CustomSuara);
  t.entry("Destroyed", &UI_Control::Destroyed);
  t.entry("WhereToMove", &UI_Control::WhereToMove);
  t.entry("Btn_Url", &UI_Control::Btn_Url);
  t.entry("Btn_Pindah", &UI_Control::Btn_Pindah);
  t.entry("Btn_Pindah_SaveScene", &UI_Control::Btn_Pindah_SaveScene);
  t.entry("Btn_Restart", &UI_Control::Btn_Restart);
  t.entry("Btn_ExitGame", &UI_Control::Btn_ExitGame);
  t.entry("IklanGratisDuit", &UI_Control::IklanGratisDuit);
  t.entry("GratisDuit", &UI_Control::GratisDuit);
  t.entry("v_SetIdKarakter", &UI_Control::v_SetIdKarakter);
}

void UI_Control::onEnable() { OnEnables.invoke(); }

void UI_Control::onDisable() { OnDisables.invoke(); }

// SaveScene is static, so another UI_Control in a later scene can lead back here. Call this before
// leaving; while SaveScene is empty, WhereToMove refuses the return.
void UI_Control::SaveSceneName() { SaveScene = world().sceneName(); }

void UI_Control::Fungsi_Iklan() { Ads::instance().showInterstitial(world()); }

void UI_Control::CheckNewGame(bool data) { GameSystem::NewGame = data; }

void UI_Control::SetTime(float data) {
  // A time scale that is not a number, or runs backwards, would poison every clock of the game.
  if (!std::isfinite(data) || data < 0) {
    reportDesignerError("SetTime", "takes a time scale of 0 or more, not " + std::to_string(data));
    return;
  }
  world().time().timeScale = data;
}

void UI_Control::close() {
  object().setActive(false);
  mainkanSuara(0);
}

void UI_Control::CustomSuara(int id) { mainkanSuara(id); }

void UI_Control::Destroyed() { world().destroy(object()); }

void UI_Control::WhereToMove() {
  // A name that leads to no scene would leave the player in front of an empty world: report
  // it and stay where we are.
  std::string file;
  // Looking up the file can throw AssetError; it is caught here so a bad name ends as a report.
  try {
    file = SceneLoader::sceneFile(Scene_Name);
  } catch (const AssetError& e) {
    reportDesignerError("Scene_Name", "'" + Scene_Name + "' names no scene: " + e.what());
    return;
  }
  std::error_code ec;
  // With the error code passed in, a failed file check returns false instead of throwing.
  if (Scene_Name.empty() || !std::filesystem::is_regular_file(file, ec)) {
    reportDesignerError("Scene_Name", "'" + Scene_Name + "' names no scene");
    return;
  }
  world().requestSceneLoad(Scene_Name);
}

void UI_Control::Btn_Url(std::string site) {
  mainkanSuara(0);
  // Only http and https addresses are opened, through the platform's opener (never a shell).
  openWebLink(site);
}

void UI_Control::Btn_Pindah(std::string WhereToMove) {
  // Switched on first, since close() may have switched this object off before the transition has
  // to play.
  object().setActive(true);
  mainkanSuara(0);
  // The parameter hides the method of the same name here, so this stores the target and loads
  // nothing.
  Scene_Name = std::move(WhereToMove);
  playClosing();
}

void UI_Control::Btn_Pindah_SaveScene() {
  object().setActive(true);
  mainkanSuara(0);
  Scene_Name = SaveScene;
  playClosing();
}

// A restart is a scene change whose target is the current scene, so it goes through the same
// closing animation.
void UI_Control::Btn_Restart() {
  Scene_Name = world().sceneName();
  playClosing();
  mainkanSuara(0);
}

void UI_Control::Btn_ExitGame() {
  mainkanSuara(0);
  // The store is written at every change, so there is nothing left to save.
  world().requestQuit();
}

void UI_Control::IklanGratisDuit(int Duit) {
  mainkanSuara(0);
  // Stored before the request because the callback brings back just the outcome, not the amount.
  SaveDuit = Duit;
  // Passing this object as owner is what makes capturing it sound: AdsSystem drops the report once
  // the owner is gone.
  Ads::instance().showRewardedVideo(*this, [this](bool complete) { GratisDuit(complete); });
}

void UI_Control::GratisDuit(bool complete) {
  if (!complete) {
    mainkanSuara(3);
    return;
  }
  // Added in 64 bits, then clamped to the int range: 2147483600 plus 100 is stored as 2147483647
  // and does not wrap.
  int64_t total = static_cast<int64_t>(Progress::getInt("duit")) + SaveDuit;
  total = std::clamp<int64_t>(total, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
  Progress::setInt("duit", static_cast<int>(total));
  mainkanSuara(2);
}

void UI_Control::v_SetIdKarakter(int id) { TavroDevKontrol3D::IDKarakter = id; }

void UI_Control::playClosing() {
  Animator* anim = object().getComponent<Animator>();
  if (!anim) {
    reportDesignerError("Animator", "is missing: the closing transition \"end\" cannot play, so the scene stays");
    return;
  }
  anim->play("end");
}

}  // namespace game
