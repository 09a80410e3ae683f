/*
 * Runs a quest from acceptance to payment. GantiQuest starts whatever QuestAktif holds,
 * SetPhaseQuest loads a phase into the counters and the display, CheckQuest counts reports until
 * the phase is done, and ClaimHadiah pays and clears QuestAktif. That pointer is the shared state
 * the rest hangs on: while it is null, reports and claims do nothing. IsSelesai marks the time
 * between the last counted phase and the claim.
 */
#include "quests/TavroDevQuestSystem.h"

#include "game/GameSystem.h"
#include "game/KumpulanSuara.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTween.h"
#include "quests/CanvasPercakapan.h"

namespace game {

HANTU_COMPONENT(TavroDevQuestSystem) {
  using Q = TavroDevQuestSystem;
  t.staticField("instance", &Q::instance);
  t.staticField("QuestLevel", &Q::QuestLevel);
  t.field("IsSelesai", &Q::IsSelesai);
  t.field("IsKebuka", &Q::IsKebuka);
  t.field("D_Target_Icon", &Q::D_Target_Icon);
  t.field("D_SuaraBerhasil", &Q::D_SuaraBerhasil);
  t.field("D_SuaraNotif", &Q::D_SuaraNotif);
  t.field("UI_Quest", &Q::UI_Quest);
  t.field("IkonQuest", &Q::IkonQuest);
  t.field("IconTarget", &Q::IconTarget);
  t.field("Teks_Deskripsi", &Q::Teks_Deskripsi);
  t.field("Text_info_Target", &Q::Text_info_Target);
  t.field("Teks_info_Reward", &Q::Teks_info_Reward);
  t.field("CanvasQuest", &Q::CanvasQuest);
  t.field("Bar_Quest", &Q::Bar_Quest);
  t.field("Bar_Notif", &Q::Bar_Notif);
  t.field("Bar_Claim", &Q::Bar_Claim);
  t.field("Ui_Percakapan", &Q::Ui_Percakapan);
  t.field("Percakapan", &Q::Percakapan);
  t.field("QuestAktif", &Q::QuestAktif);
  t.field("QuestValue", &Q::QuestValue);
  t.field("QuestTarget", &Q::QuestTarget);
  t.field("QuestPhase", &Q::QuestPhase);
  t.field("QuestRewards", &Q::QuestRewards);
  t.field("QuestSelesai", &Q::QuestSelesai);
  t.field("QuestLevelUp", &Q::QuestLevelUp);
  t.entry("GantiQuest", &Q::GantiQuest);
  t.entry("SetPhaseQuest", &Q::SetPhaseQuest);
  t.entry("CheckQuest", &Q::CheckQuest);
  t.entry("ClaimHadiah", &Q::ClaimHadiah);
  t.entry("BtnBukaMenuQuest", &Q::BtnBukaMenuQuest);
  t.entry("CheckTombolQuest", &Q::CheckTombolQuest);
  t.entry("CheckLevel", &Q::CheckLevel);
  t.entry("CheckCanvasQuest", &Q::CheckCanvasQuest);
}

namespace {
constexpr float kPanelClosedX = 300;
constexpr float kPanelOpenX = -300;
constexpr float kPanelSlideSeconds = 0.5f;
}  // namespace

void TavroDevQuestSystem::onCreate() { instance = this; }

// QuestLevel is static and would outlive the scene, so each start puts it back to 0 along with the
// count toward the next level.
void TavroDevQuestSystem::start() {
  QuestSelesai = 0;
  QuestLevel = 0;
}

void TavroDevQuestSystem::update() {
  bool active = QuestAktif != nullptr;
  if (active && Text_info_Target)
    Text_info_Target->setText("Target : " + std::to_string(QuestValue) + "/" + std::to_string(QuestTarget));
  // Entry 2 of Bar_Claim follows whether a quest is active, so during a quest it is shown again on
  // the next update after CheckTombolQuest(false) has hidden it. Comparing first avoids a
  // setActive call every frame.
  if (Ref<SceneObject>* entry = element(Bar_Claim, 2, "Bar_Claim"))
    if (*entry && (*entry)->activeSelf() != active) (*entry)->setActive(active);
}

const TavroQuest::PhaseMode* TavroDevQuestSystem::currentPhase() const {
  return QuestAktif ? QuestAktif->phase(QuestPhase) : nullptr;
}

// QuestAktif must be set before this is called.
void TavroDevQuestSystem::GantiQuest() {
  if (!present(QuestAktif, "QuestAktif")) return;
  if (QuestAktif->phaseCount() == 0) {
    // A quest without phases could never be finished; it does not start.
    Log::designerError(describe() + ": " + QuestAktif->assetPath() + " has no phase; the quest does not start");
    QuestAktif = nullptr;
    return;
  }
  IsSelesai = false;
  QuestPhase = 0;
  // Drawn once per quest, at the quest level of this moment, and before SetPhaseQuest, which
  // prints it in the reward line.
  QuestRewards = QuestAktif->GetReward();
  SetPhaseQuest();
}

// Loads the phase QuestPhase points at, so callers change that index first. Starting a quest,
// finishing a counted phase and finishing a talk phase all pass through here.
void TavroDevQuestSystem::SetPhaseQuest() {
  const TavroQuest::PhaseMode* p = currentPhase();
  if (!p) {
    reportDesignerError("QuestPhase", "names no phase of the active quest");
    return;
  }
  QuestValue = 0;
  // Has to precede the last line of this method: it shows Bar_Quest, which a talk phase then hides
  // again.
  CheckTombolQuest(false);
  setText(Teks_Deskripsi, "Teks_Deskripsi", p->Deskripsi);
  setText(Teks_info_Reward, "Teks_info_Reward", std::to_string(QuestRewards) + " Koin");
  setPicture(IkonQuest, "IkonQuest", p->IconQuest);
  // Stored because GetTarget may draw a random number; asking again could give a different target.
  QuestTarget = QuestAktif->GetTarget(QuestPhase);
  setPicture(IconTarget, "IconTarget", p->IconTarget ? p->IconTarget : D_Target_Icon);
  show(Bar_Quest, "Bar_Quest", !p->isTalk);
}

void TavroDevQuestSystem::CheckTombolQuest(bool selesai) {
  show(Bar_Quest, "Bar_Quest", !selesai);
  for (size_t i = 0; i < Bar_Claim.size(); ++i) show(Bar_Claim[i], "Bar_Claim", selesai);
}

// Counts one report if its ID is the current phase's TargetID. With a target of 3, the first two
// matching reports only raise QuestValue and the third moves to the next phase, where the count
// restarts at 0.
void TavroDevQuestSystem::CheckQuest(std::string IDQuest) {
  if (!QuestAktif || IsSelesai) return;
  const TavroQuest::PhaseMode* p = currentPhase();
  if (!p || IDQuest != p->TargetID) return;
  QuestValue += 1;
  if (QuestValue < QuestTarget) return;
  if (p->isTalk) return;  // talk phases advance only through conversation
  // After the last phase this equals phaseCount(), so currentPhase() returns nullptr while the
  // finished quest waits for its claim.
  QuestPhase += 1;
  show(Bar_Notif, "Bar_Notif", true);
  if (QuestPhase < QuestAktif->phaseCount()) {
    SetPhaseQuest();
    return;
  }
  finishQuest();
}

void TavroDevQuestSystem::finishQuest() {
  KumpulanSuara::playOnce(D_SuaraNotif);
  IsSelesai = true;
  CheckTombolQuest(true);
  show(Bar_Notif, "Bar_Notif", false);
}

void TavroDevQuestSystem::ClaimHadiah() {
  // Only an active quest pays: a second press of the claim button, or a claim after the
  // thank-you pages already paid, pays nothing.
  if (!QuestAktif) return;
  // Cleared because CheckQuest ignores every report while it is set, which would also block the
  // next quest.
  IsSelesai = false;
  if (GameSystem::instance) {
    GameSystem::instance->Info_TambahKoin(QuestRewards);
    // A reward of 50 gives 50 coins and 500 score.
    GameSystem::instance->Info_TambahScore(QuestRewards * 10);
  } else {
    Log::designerError(describe() + ": operation ClaimHadiah: there is no GameSystem in the scene; the reward is not paid");
  }
  // The finished quest counts toward the level even when no GameSystem was there to pay.
  CheckLevel();
  KumpulanSuara::playOnce(D_SuaraBerhasil);
  if (present(UI_Quest, "UI_Quest")) {
    // A slide still running would go on moving the panel after it is put at its closed position.
    Tween::cancelAll(*UI_Quest);
    UI_Quest->setAnchoredX(kPanelClosedX);
  }
  // From here a repeated claim returns at the top. IsKebuka is reset to agree with the closed
  // panel, so the next press of the menu button opens it.
  QuestAktif = nullptr;
  IsKebuka = false;
  // The display follows the quest however the claim came: the claim button's hooks hide it, but
  // the thank-you pages may be ended with Space, which no hook hears.
  if (CanvasQuest) CheckCanvasQuest();
}

// QuestLevelUp[n] is the number of quests that leads from level n to n + 1, counted afresh at each
// level. With {2, 3}, two claims reach level 1 and three more reach level 2, where the table ends.
void TavroDevQuestSystem::CheckLevel() {
  QuestSelesai += 1;
  if (QuestLevel < 0 || static_cast<size_t>(QuestLevel) >= QuestLevelUp.size()) {
    // Past the table the level stays where it is.
    if (!warnedLevelUp_)
      Log::developer(describe() + ": QuestLevelUp has no entry for quest level " + std::to_string(QuestLevel) +
                     "; the level rises no further");
    warnedLevelUp_ = true;
    return;
  }
  if (QuestSelesai >= QuestLevelUp[static_cast<size_t>(QuestLevel)]) {
    QuestSelesai = 0;
    QuestLevel += 1;
  }
}

// The flag flips even without a panel. Cancelling first keeps a quick second press from leaving
// two slides pulling the panel in opposite directions.
void TavroDevQuestSystem::BtnBukaMenuQuest() {
  IsKebuka = !IsKebuka;
  if (!present(UI_Quest, "UI_Quest")) return;
  Tween::cancelAll(*UI_Quest);
  if (IsKebuka)
    tweenAnchoredX(*UI_Quest, kPanelOpenX, kPanelSlideSeconds).setEase(Ease::OutBack);
  else
    tweenAnchoredX(*UI_Quest, kPanelClosedX, kPanelSlideSeconds).setEase(Ease::InBack);
}

void TavroDevQuestSystem::CheckCanvasQuest() { show(CanvasQuest, "CanvasQuest", QuestAktif != nullptr); }

void TavroDevQuestSystem::show(const Ref<SceneObject>& object, std::string_view field, bool visible) {
  if (present(object, field)) object->setActive(visible);
}

void TavroDevQuestSystem::setText(const Ref<Text>& label, std::string_view field, const std::string& text) {
  if (present(label, field)) label->setText(text);
}

void TavroDevQuestSystem::setPicture(const Ref<Image>& image, std::string_view field,
                                     std::shared_ptr<Texture> picture) {
  if (present(image, field)) image->picture = std::move(picture);
}

}  // namespace game
