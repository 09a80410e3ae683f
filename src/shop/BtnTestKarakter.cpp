/*
 * Trades a rewarded video for a trial of a character. v_Coba requests the video, its result
 * arrives in VideoBerhasil, and success raises OnVideoSukses. The change to the game goes through
 * the UI_Control on the CanvasSelesai object.
 */
#include "shop/BtnTestKarakter.h"

#include "game/SuaraMenu.h"
#include "game/UI_Control.h"
#include "platform/ads/Ads.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"

namespace shop {

HANTU_COMPONENT(BtnTestKarakter) {
  t.field("OnVideoSukses", &BtnTestKarakter::OnVideoSukses);
  t.entry("v_Coba", &BtnTestKarakter::v_Coba);
  t.entry("VideoBerhasil", &BtnTestKarakter::VideoBerhasil);
  t.entry("v_BehasilPakai", &BtnTestKarakter::v_BehasilPakai);
}

void BtnTestKarakter::v_Coba() {
  // With no video ready the press ends here, without sound or event.
  if (!Ads::instance().isRewardedVideoAvailable()) return;
  Ads::instance().showRewardedVideo(*this, [this](bool check) { VideoBerhasil(check); });
}

void BtnTestKarakter::VideoBerhasil(bool check) {
  if (check) {
    OnVideoSukses.invoke();
    game::mainkanSuara(1);
  } else {
    game::mainkanSuara(3);
  }
}

void BtnTestKarakter::v_BehasilPakai() {
  SceneObject* panel = world().findObject("CanvasSelesai");
  game::UI_Control* control = panel ? panel->getComponent<game::UI_Control>() : nullptr;
  // Covers both a missing object and an object without the component.
  if (!control) {
    reportDesignerError("v_BehasilPakai", "found no object named \"CanvasSelesai\" with a UI_Control; the game does not start");
    return;
  }
  control->Btn_Pindah("Game");
}

}  // namespace shop
