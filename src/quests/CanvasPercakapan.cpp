/*
 * Steps through the pages in TmpTulisan by the index IDPercakapan. Space and GantiText both
 * advance; on the last page they lead to endOfPages, where IsAwal and IsSelesai choose between the
 * offer view, closing and the reward. TombolKonfirm answers the offer and closes the panel.
 */
#include "quests/CanvasPercakapan.h"

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Text.h"
#include "quests/TavroDevQuestSystem.h"

namespace game {

HANTU_COMPONENT(CanvasPercakapan) {
  using C = CanvasPercakapan;
  t.field("IsAwal", &C::IsAwal);
  t.field("IsSelesai", &C::IsSelesai);
  t.field("SaveQuest", &C::SaveQuest);
  t.field("TeksNama", &C::TeksNama);
  t.field("TeksPercakapan", &C::TeksPercakapan);
  t.field("TeksTarget", &C::TeksTarget);
  t.field("Nama", &C::Nama);
  t.field("IDPercakapan", &C::IDPercakapan);
  t.field("TmpTulisan", &C::TmpTulisan);
  t.field("TmpTulisan_Target", &C::TmpTulisan_Target);
  t.field("Obj_Percakapan", &C::Obj_Percakapan);
  t.field("Obj_Target", &C::Obj_Target);
  t.entry("ResetData", &C::ResetData);
  t.entry("SetTulisan", &C::SetTulisan);
  t.entry("SetTulisanTarget", &C::SetTulisanTarget);
  t.entry("GantiText", &C::GantiText);
  t.entry("TombolKonfirm", &C::TombolKonfirm);
}

void CanvasPercakapan::onEnable() {
  // Without this rewind, a shorter conversation could open past its last page.
  IDPercakapan = 0;
  if (present(TeksNama, "TeksNama")) TeksNama->setText(Nama);
  if (TmpTulisan.empty()) Log::designerError(describe() + ": the conversation has no page to show");
  showPage();
  if (present(Obj_Percakapan, "Obj_Percakapan")) Obj_Percakapan->setActive(true);
  if (present(Obj_Target, "Obj_Target")) Obj_Target->setActive(false);
}

void CanvasPercakapan::update() {
  auto* input = world().subsystem<InputSystem>();
  if (input && input->keyPressedThisFrame(Key::Space)) GantiText();
}

// The page index and the text on screen stay as they are until the next showPage or enabling.
void CanvasPercakapan::ResetData() {
  TmpTulisan.clear();
  TmpTulisan_Target.clear();
}

// Appends without redrawing: a page added while the panel is shown appears once GantiText reaches
// it.
void CanvasPercakapan::SetTulisan(std::string tulisan) { TmpTulisan.push_back(std::move(tulisan)); }

void CanvasPercakapan::SetTulisanTarget(std::string tulisan) { TmpTulisan_Target.push_back(std::move(tulisan)); }

void CanvasPercakapan::showPage() {
  if (!present(TeksPercakapan, "TeksPercakapan")) return;
  // The sign is tested before the cast, since a negative index would become a huge size_t. Outside
  // the list the text is blank.
  bool inside = IDPercakapan >= 0 && static_cast<size_t>(IDPercakapan) < TmpTulisan.size();
  TeksPercakapan->setText(inside ? TmpTulisan[static_cast<size_t>(IDPercakapan)] : std::string());
}

void CanvasPercakapan::GantiText() {
  // The size becomes an int before the subtraction: an empty list gives -1, where unsigned
  // arithmetic would wrap round. With three pages, indexes 0 and 1 advance and 2 ends.
  if (IDPercakapan < static_cast<int>(TmpTulisan.size()) - 1) {
    IDPercakapan += 1;
    showPage();
    return;
  }
  endOfPages();
}

void CanvasPercakapan::endOfPages() {
  // An offer keeps the panel open with the target view; another GantiText here just sets the same
  // view again.
  if (IsAwal) {
    if (present(TeksTarget, "TeksTarget"))
      TeksTarget->setText(TmpTulisan_Target.empty() ? std::string() : TmpTulisan_Target.front());
    if (present(Obj_Percakapan, "Obj_Percakapan")) Obj_Percakapan->setActive(false);
    if (present(Obj_Target, "Obj_Target")) Obj_Target->setActive(true);
  } else {
    object().setActive(false);
  }
  if (!IsSelesai) return;
  // Both flags are cleared before the hook and the claim, so a GantiText call made from within
  // them cannot claim a second time.
  IsAwal = false;
  IsSelesai = false;
  if (SaveQuest) SaveQuest->PercakapanAwal.OnTerimakasih.invoke();
  if (TavroDevQuestSystem::instance)
    TavroDevQuestSystem::instance->ClaimHadiah();
  else
    Log::designerError(describe() + ": operation GantiText: there is no TavroDevQuestSystem in the scene");
  object().setActive(false);
}

void CanvasPercakapan::TombolKonfirm(bool yes) {
  if (yes) {
    TavroDevQuestSystem* system = TavroDevQuestSystem::instance.get();
    if (system) {
      // Stored first, so the accepted quest is in place when GantiQuest runs.
      system->QuestAktif = SaveQuest;
      system->GantiQuest();
    } else {
      Log::designerError(describe() + ": operation TombolKonfirm: there is no TavroDevQuestSystem in the scene");
    }
  }
  // Declining only closes the panel; the quest system is not touched.
  object().setActive(false);
}

}  // namespace game
