/*
 * Registers itself in instance at creation, which is how other code reaches v_Active. That call
 * fills the pop-up, grows it from nothing and starts closeLater to shrink it.
 */
#include "quests/Canvas_Notification.h"

#include "platform/core/Log.h"
#include "platform/ui/Texture.h"
#include "platform/core/Registry.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

HANTU_COMPONENT(Canvas_Notification) {
  t.staticField("instance", &Canvas_Notification::instance);
  t.field("ObjUtama", &Canvas_Notification::ObjUtama);
  t.field("GambarUtama", &Canvas_Notification::GambarUtama);
  t.field("TeksAtas", &Canvas_Notification::TeksAtas);
  t.field("TeksBawah", &Canvas_Notification::TeksBawah);
}

namespace {
constexpr float kGrowSeconds = 0.5f;
constexpr float kStandSeconds = 2.0f;
}  // namespace

void Canvas_Notification::onCreate() { instance = this; }

void Canvas_Notification::v_Active(const std::string& Tatas, const std::string& TBawah,
                                   std::shared_ptr<Texture> TGambar) {
  if (!present(ObjUtama, "ObjUtama")) return;
  // A pop-up still active from an earlier call is switched off first, so it is enabled afresh.
  ObjUtama->setActive(false);
  ObjUtama->setActive(true);
  if (present(GambarUtama, "GambarUtama")) GambarUtama->picture = std::move(TGambar);
  if (present(TeksAtas, "TeksAtas")) TeksAtas->setText(Tatas);
  if (present(TeksBawah, "TeksBawah")) TeksBawah->setText(TBawah);
  ObjUtama->transform().setLocalScale({0, 0, 0});
  Tween::scale(*ObjUtama, {1, 1, 1}, kGrowSeconds).setEase(Ease::OutBack);
  startSequence(closeLater());
}

Sequence Canvas_Notification::closeLater() {
  // The wait includes the growth: 2.0 s minus 0.5 s leaves 1.5 s before shrinking begins.
  co_await wait(kStandSeconds);
  // The object may be gone after the wait. It shrinks to zero scale but stays active.
  if (ObjUtama) Tween::scale(*ObjUtama, {0, 0, 0}, kGrowSeconds).setEase(Ease::OutBack);
}

}  // namespace game
