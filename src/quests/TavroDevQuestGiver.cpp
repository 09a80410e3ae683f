/*
 * Hands the quest at index QuestSaatIni of ListQuest to the quest system, which fills the dialogue
 * panel. Without a usable entry or a quest system nothing is shown.
 */
#include "quests/TavroDevQuestGiver.h"

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "quests/CanvasPercakapan.h"
#include "quests/TavroDevQuestSystem.h"

namespace game {

HANTU_COMPONENT(TavroDevQuestGiver) {
  t.field("IDGiver", &TavroDevQuestGiver::IDGiver);
  t.field("QuestSaatIni", &TavroDevQuestGiver::QuestSaatIni);
  t.field("ListQuest", &TavroDevQuestGiver::ListQuest);
  t.entry("Btn_Quest", &TavroDevQuestGiver::Btn_Quest);
}

void TavroDevQuestGiver::Btn_Quest() {
  auto* entry = element(ListQuest, QuestSaatIni, "ListQuest");
  if (!entry || !present(*entry, "ListQuest")) return;
  TavroDevQuestSystem* system = TavroDevQuestSystem::instance.get();
  if (!system) {
    Log::designerError(describe() + ": operation Btn_Quest: there is no TavroDevQuestSystem in the scene");
    return;
  }
  // This copy keeps the quest alive even if ListQuest changes during the calls below.
  std::shared_ptr<TavroQuest> q = *entry;
  // SaveQuest is set before the pages are composed and shown, so the panel already holds the quest
  // they belong to.
  if (system->Percakapan) system->Percakapan->SaveQuest = q;
  system->GiverQuest(q, IDGiver);
  if (system->Ui_Percakapan) system->Ui_Percakapan->setActive(true);
}

}  // namespace game
