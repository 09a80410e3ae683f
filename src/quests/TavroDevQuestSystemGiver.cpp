// What a quest giver says when talked to: an offer, a reminder, a talk phase's pages, the
// thank-you pages, or its introduction.
#include "platform/core/Log.h"
#include "quests/CanvasPercakapan.h"
#include "quests/TavroDevQuestSystem.h"

namespace game {

void TavroDevQuestSystem::GiverQuest(std::shared_ptr<TavroQuest> Quest, const std::string& NamaGiver) {
  if (!present(Percakapan, "Percakapan") || !Quest) return;
  CanvasPercakapan& panel = *Percakapan;
  panel.ResetData();
  const TavroQuest::PhaseMode* current = currentPhase();
  if (!QuestAktif) {
    composeOffer(panel, *Quest);
  } else if (current && !current->isTalk) {
    composeReminder(panel, *Quest, NamaGiver);
  } else if (current && current->QuestGive.NamaGiver == NamaGiver) {
    // The pages come from the quest this character offers, at the active quest's phase.
    const TavroQuest::PhaseMode* talk = Quest->phase(QuestPhase);
    composeTalk(panel, talk ? *talk : *current);
  } else {
    panel.IsAwal = false;
    panel.SetTulisan(Quest->PercakapanAwal.DialogPerkenalan);
  }
  panel.object().setActive(true);
}

void TavroDevQuestSystem::composeOffer(CanvasPercakapan& panel, const TavroQuest& quest) {
  panel.IsAwal = true;
  for (const std::string& page : quest.PercakapanAwal.Dialog_Awal) panel.SetTulisan(page);
  panel.SetTulisanTarget(quest.PercakapanAwal.Dialog_Target);
}

void TavroDevQuestSystem::composeReminder(CanvasPercakapan& panel, const TavroQuest& quest,
                                          const std::string& namaGiver) {
  panel.IsAwal = false;
  bool offering = QuestAktif->PercakapanAwal.NamaGiver == namaGiver;
  const TavroQuest::PhaseMode* fromQuest = quest.phase(QuestPhase);
  if (offering && fromQuest)
    panel.SetTulisan(fromQuest->DeskripsiTargetNPC);
  else
    panel.SetTulisan(quest.PercakapanAwal.DialogPerkenalan);
  Log::developer(offering ? "Giver Sama" : "Giver berbeda");
  Log::developer(currentPhase()->QuestGive.NamaGiver);
  Log::developer(namaGiver);
}

void TavroDevQuestSystem::composeTalk(CanvasPercakapan& panel, const TavroQuest::PhaseMode& talk) {
  panel.IsAwal = false;
  if (talk.isEnd) {
    panel.IsSelesai = true;
    for (const std::string& page : talk.QuestGive.Dialog_TerimaKasih) panel.SetTulisan(page);
    return;
  }
  panel.IsSelesai = false;
  for (const std::string& page : talk.QuestGive.Dialog_Awal) panel.SetTulisan(page);
  if (QuestPhase + 1 >= QuestAktif->phaseCount()) {
    // A talk phase that is not final must be followed by another phase.
    Log::designerError(describe() + ": " + QuestAktif->assetPath() + ": phase " + std::to_string(QuestPhase) +
                       " is a talk phase without isEnd but the last phase; the quest cannot go on");
    return;
  }
  QuestPhase += 1;
  SetPhaseQuest();
}

}  // namespace game
