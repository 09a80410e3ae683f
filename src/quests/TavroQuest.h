#pragma once
// A quest as designers write it (assets/data/quests/*.json): who offers it and with which words,
// its phases in order, and two tables indexed by the quest level, one for random target counts
// and one for the reward. The record holds no progress; nothing writes it while the game runs.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/EventHook.h"

namespace hantu {
class Texture;
}

namespace game {

using namespace hantu;

class TavroQuest : public Asset {
 public:
  struct QuestGiver {
    std::string NamaGiver;
    std::string DialogPerkenalan;
    std::vector<std::string> Dialog_Awal;
    std::string Dialog_Target;
    std::vector<std::string> Dialog_TerimaKasih;
    EventHook OnAwalEnd;
    EventHook OnTargetEnd;
    EventHook OnTerimakasih;
  };

  struct PhaseMode {
    bool isTalk = false;
    bool isRandom = false;
    bool isEnd = false;
    std::shared_ptr<Texture> IconQuest;
    std::shared_ptr<Texture> IconTarget;
    std::string TargetID;
    int Target = 0;
    std::string Deskripsi;
    std::string DeskripsiTargetNPC;
    QuestGiver QuestGive;
  };

  std::string IdQuest;
  bool IsTalk = false;
  bool IsRandom = false;
  QuestGiver PercakapanAwal;
  std::vector<PhaseMode> Phase;
  std::vector<int> Target_Level;
  std::vector<int> Rewards;

  // A fresh draw each call: from Target_Level at the quest level for a random phase, else the
  // phase's own Target.
  int GetTarget(int phase) const;
  int GetReward() const;

  // What the data breaks of the rules the quest progress relies on, one line each; empty when
  // the quest is sound.
  std::vector<std::string> problems() const override;

  const PhaseMode* phase(int index) const;
  int phaseCount() const { return static_cast<int>(Phase.size()); }

 private:
  // Level L draws from entries L and L + 1; past the table's end the last pair serves.
  int drawFromTable(const std::vector<int>& table, const char* tableName, bool& warned) const;

  mutable bool warnedTarget_ = false;
  mutable bool warnedReward_ = false;
};

}  // namespace game
