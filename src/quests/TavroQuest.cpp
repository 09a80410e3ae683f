/*
 * Describes a quest as data and answers the quest system's questions about it: which phase an
 * index names, how many reports it needs and what it pays. Random targets and rewards share
 * drawFromTable, which picks a range by the static quest level. problems checks the same data for
 * gaps that would otherwise show only in play.
 */
#include "quests/TavroQuest.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/DataAsset.h"
#include "platform/ui/Texture.h"
#include "quests/TavroDevQuestSystem.h"

namespace game {

HANTU_RECORD_NAMED(TavroQuest::QuestGiver, TavroQuestQuestGiver, "TavroQuest.QuestGiver") {
  using G = TavroQuest::QuestGiver;
  t.field("NamaGiver", &G::NamaGiver);
  t.field("DialogPerkenalan", &G::DialogPerkenalan);
  t.field("Dialog_Awal", &G::Dialog_Awal);
  t.field("Dialog_Target", &G::Dialog_Target);
  t.field("Dialog_TerimaKasih", &G::Dialog_TerimaKasih);
  t.field("OnAwalEnd", &G::OnAwalEnd);
  t.field("OnTargetEnd", &G::OnTargetEnd);
  t.field("OnTerimakasih", &G::OnTerimakasih);
}

HANTU_RECORD_NAMED(TavroQuest::PhaseMode, TavroQuestPhaseMode, "TavroQuest.PhaseMode") {
  using P = TavroQuest::PhaseMode;
  t.field("isTalk", &P::isTalk);
  t.field("isRandom", &P::isRandom);
  t.field("isEnd", &P::isEnd);
  t.field("IconQuest", &P::IconQuest);
  t.field("IconTarget", &P::IconTarget);
  t.field("TargetID", &P::TargetID);
  t.field("Target", &P::Target);
  t.field("Deskripsi", &P::Deskripsi);
  t.field("DeskripsiTargetNPC", &P::DeskripsiTargetNPC);
  t.field("QuestGive", &P::QuestGive);
}

HANTU_DATA_ASSET(TavroQuest) {
  t.field("IdQuest", &TavroQuest::IdQuest);
  t.field("IsTalk", &TavroQuest::IsTalk);
  t.field("IsRandom", &TavroQuest::IsRandom);
  t.field("PercakapanAwal", &TavroQuest::PercakapanAwal);
  t.field("Phase", &TavroQuest::Phase);
  t.field("Target_Level", &TavroQuest::Target_Level);
  t.field("Rewards", &TavroQuest::Rewards);
}

namespace {

// Names the quest in messages by its asset path, or by IdQuest when it has no path.
std::string questName(const TavroQuest& q) {
  return q.assetPath().empty() ? "quest '" + q.IdQuest + "'" : q.assetPath();
}

}  // namespace

// Returns nullptr for an index outside the list, which the quest system relies on once its index
// has run past the last phase. The pointer leads into Phase and is valid only while that vector is
// unchanged.
const TavroQuest::PhaseMode* TavroQuest::phase(int index) const {
  if (index < 0 || index >= phaseCount()) return nullptr;
  return &Phase[static_cast<size_t>(index)];
}

int TavroQuest::GetTarget(int index) const {
  const PhaseMode* p = phase(index);
  if (!p) {
    Log::designerError(questName(*this) + ": TavroQuest: field 'Phase' has no entry " + std::to_string(index));
    return 0;
  }
  // A random phase ignores its own Target and draws anew at every call.
  if (p->isRandom) return drawFromTable(Target_Level, "Target_Level", warnedTarget_);
  return p->Target;
}

int TavroQuest::GetReward() const { return drawFromTable(Rewards, "Rewards", warnedReward_); }

// Neighbouring entries bound each level: with {10, 20, 40}, level 0 draws between 10 and 20 and
// level 1 between 20 and 40. The warned flag belongs to one table of one quest and is shared by
// both messages below, so whichever comes first silences the other.
int TavroQuest::drawFromTable(const std::vector<int>& table, const char* tableName, bool& warned) const {
  if (table.empty()) {
    if (!warned) Log::designerError(questName(*this) + ": TavroQuest: field '" + tableName + "' is empty");
    warned = true;
    return 0;
  }
  int level = std::max(TavroDevQuestSystem::QuestLevel, 0);
  size_t lower = static_cast<size_t>(level);
  if (lower + 1 >= table.size()) {
    // The tables as written bound the level: beyond them the last pair keeps serving.
    if (!warned)
      Log::developer(questName(*this) + ": " + tableName + " has no pair for quest level " +
                     std::to_string(level) + "; the last pair is used");
    warned = true;
    // With {10, 20, 40} and level 2, lower becomes 1 and the draw is again between 20 and 40. A
    // table of one entry gives 0.
    lower = table.size() >= 2 ? table.size() - 2 : 0;
  }
  // For a single entry this is index 0 as well, so both bounds are that entry.
  size_t upper = std::min(lower + 1, table.size() - 1);
  return Random::global().range(table[lower], table[upper]);
}

// Collects every finding instead of stopping at the first, so one pass lists them all; an empty
// result means none of these checks found anything.
std::vector<std::string> TavroQuest::problems() const {
  std::vector<std::string> out;
  if (Phase.empty()) out.push_back("field 'Phase' has no entry: the quest cannot start");
  if (PercakapanAwal.Dialog_Awal.empty())
    out.push_back("field 'PercakapanAwal.Dialog_Awal' has no page: the offer shows nothing");
  for (size_t i = 0; i < Phase.size(); ++i) {
    const PhaseMode& p = Phase[i];
    // The quote opened here is left open on purpose: each message closes it, either at once or
    // after adding the name of an inner field.
    std::string where = "field 'Phase[" + std::to_string(i) + "]";
    if (!p.isTalk) continue;
    if (!p.isEnd && i + 1 == Phase.size())
      out.push_back(where + "' is a talk phase without isEnd but the last phase: nothing follows it");
    // An ending talk phase speaks its thank-you pages and any other its Dialog_Awal, so only the
    // list that will be used is checked.
    if (p.isEnd && p.QuestGive.Dialog_TerimaKasih.empty())
      out.push_back(where + ".QuestGive.Dialog_TerimaKasih' has no page: the thank-you shows nothing");
    if (!p.isEnd && p.QuestGive.Dialog_Awal.empty())
      out.push_back(where + ".QuestGive.Dialog_Awal' has no page: the talk shows nothing");
  }
  if (Rewards.size() < 2) out.push_back("field 'Rewards' needs at least two entries (one level)");
  bool anyRandom = false;
  for (const PhaseMode& p : Phase) anyRandom = anyRandom || p.isRandom;
  // Target_Level is read only for random phases, so a quest with fixed targets may leave it empty.
  if (anyRandom && Target_Level.size() < 2)
    out.push_back("field 'Target_Level' needs at least two entries (one level) for its random phases");
  // The draw takes entry i as its low bound and entry i + 1 as its high one, so a falling pair
  // would swap them. {10, 30, 20} reports entries 1 and 2; equal neighbours pass.
  auto checkPairs = [&](const std::vector<int>& table, const char* name) {
    for (size_t i = 0; i + 1 < table.size(); ++i)
      if (table[i + 1] < table[i])
        out.push_back(std::string("field '") + name + "' entries " + std::to_string(i) + " and " +
                      std::to_string(i + 1) + " run downwards");
  };
  checkPairs(Rewards, "Rewards");
  if (anyRandom) checkPairs(Target_Level, "Target_Level");
  return out;
}

}  // namespace game
