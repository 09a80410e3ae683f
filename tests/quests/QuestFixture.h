#pragma once
// The game fixture with the quest display, the dialogue panel and the quest progress added,
// and quest files written into the fixture's own assets folder.
#include "../game/GameFixture.h"
#include "quests/CanvasPercakapan.h"
#include "quests/TavroDevQuestSystem.h"
#include "quests/TavroQuest.h"

namespace game::test {

// How many captured lines hold `fragment`.
size_t linesWith(const hantu::LogCapture& log, std::string_view fragment);

// Three pages of offer, one target phase counting "Bocil", fixed reward 50.
json targetQuest(const std::string& giver = "PakRT", int target = 3);

class QuestFixture : public GameFixture {
 protected:
  QuestFixture();

  // Writes assets/data/quests/NAME.json (the "type" is added) and returns its asset path.
  std::string writeQuest(const std::string& name, json quest);
  std::shared_ptr<TavroQuest> quest(const std::string& name);

  // The quest display, dialogue panel and quest progress, then `extra`; one frame run.
  void loadQuests(const json& extra = json::array(), json system = json::object());
  // A character with IDGiver `id` offering the quest files named.
  static json giver(const std::string& id, const std::vector<std::string>& questPaths);

  TavroDevQuestSystem& qs() { return *TavroDevQuestSystem::instance; }
  CanvasPercakapan& panel() { return *qs().Percakapan; }
  std::string text(const std::string& path);
  bool shown(const std::string& path) { return object(path).activeSelf(); }
  void talkTo(const std::string& giverPath);
  // Accepts whatever the character offers: talk, page to the choice, yes.
  void accept(const std::string& giverPath);
  void next() { panel().GantiText(); }
};

}  // namespace game::test
