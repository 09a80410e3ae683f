#pragma once
// A character who offers a quest. Talking to it (Btn_Quest, from a button or an interaction
// prompt) has the quest progress compose what it says and shows the dialogue panel.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "quests/TavroQuest.h"

namespace game {

class TavroDevQuestGiver : public Component {
 public:
  std::string IDGiver;
  int QuestSaatIni = 0;
  std::vector<std::shared_ptr<TavroQuest>> ListQuest;

  void Btn_Quest();
};

}  // namespace game
