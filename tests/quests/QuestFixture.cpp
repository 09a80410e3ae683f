/*
 * Builds the quest test scene and its quest files, then offers shortcuts that play a conversation
 * the way a player would. Quest JSON goes to disk first and comes back through the asset library
 * as a TavroQuest, so tests use real loading and not hand-made objects. loadQuests assembles the
 * object tree as JSON and hands it to the base fixture's load. The talking helpers reach their
 * targets through the live quest system, so they need loadQuests to have run.
 */
#include "QuestFixture.h"

#include <fstream>

#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "quests/TavroDevQuestGiver.h"

namespace game::test {
namespace {

// The arguments are taken by value, so putting RectTransform in front of the other components
// leaves the caller's arrays unchanged.
json rect(const std::string& name, json components = json::array(), json children = json::array()) {
  components.insert(components.begin(), json{{"type", "RectTransform"}});
  return {{"name", name}, {"components", components}, {"children", children}};
}
json labelAt(const std::string& name) { return rect(name, json::array({{{"type", "Text"}}})); }
json imageAt(const std::string& name) { return rect(name, json::array({{{"type", "Image"}}})); }

}  // namespace

// Counts lines, not occurrences: a line that holds the fragment twice adds one, and an empty
// fragment matches each line.
size_t linesWith(const hantu::LogCapture& log, std::string_view fragment) {
  size_t n = 0;
  for (const auto& line : log.lines()) n += line.text.find(fragment) != std::string::npos;
  return n;
}

// Both ends of Rewards are 50, which leaves a random draw a single possible result and lets tests
// check exact sums.
json targetQuest(const std::string& giver, int target) {
  return {{"IdQuest", "Bocil"},
          {"PercakapanAwal",
           {{"NamaGiver", giver},
            {"DialogPerkenalan", "Aku " + giver + "."},
            {"Dialog_Awal", {"Halo.", "Ada bocil nakal.", "Tolong usir mereka."}},
            {"Dialog_Target", "Usir " + std::to_string(target) + " bocil?"}}},
          {"Phase",
           {{{"TargetID", "Bocil"}, {"Target", target}, {"Deskripsi", "Usir bocil"},
             {"DeskripsiTargetNPC", "Bocilnya masih ada!"}}}},
          {"Rewards", {50, 50}}};
}

// The asset library is shared by the whole process, and tests reuse paths such as Satu.json.
// Clearing the cache makes a later load read the file just written.
QuestFixture::QuestFixture() { hantu::AssetLibrary::instance().clearCache(); }

// The quest is a copy, so the added type does not reach the caller's JSON. An existing file of the
// same name is overwritten.
std::string QuestFixture::writeQuest(const std::string& name, json quest) {
  std::filesystem::path dir = std::filesystem::path(hantu::AssetLibrary::instance().root()) / "data" / "quests";
  std::filesystem::create_directories(dir);
  quest["type"] = "TavroQuest";
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before its path is returned.
  std::ofstream(dir / (name + ".json")) << quest.dump(2);
  return "data/quests/" + name + ".json";
}

// Reads by bare name, without folder or extension; the file must have been written by writeQuest
// beforehand.
std::shared_ptr<TavroQuest> QuestFixture::quest(const std::string& name) {
  return hantu::AssetLibrary::instance().load<TavroQuest>("data/quests/" + name + ".json");
}

json QuestFixture::giver(const std::string& id, const std::vector<std::string>& questPaths) {
  return {{"name", id}, {"components", {{{"type", "TavroDevQuestGiver"}, {"IDGiver", id}, {"ListQuest", questPaths}}}}};
}

// The names in this tree and the paths in the component fields must agree, because the fields
// refer to objects by full path from the root. Renaming an object here means changing its path in
// both field lists.
void QuestFixture::loadQuests(const json& extra, json system) {
  json panelObj = rect("Panel",
                       json::array({{{"type", "CanvasPercakapan"},
                                     {"Nama", "Warga"},
                                     {"TeksNama", "QuestCanvas/Dialog/Panel/Bicara/Nama"},
                                     {"TeksPercakapan", "QuestCanvas/Dialog/Panel/Bicara/Teks"},
                                     {"TeksTarget", "QuestCanvas/Dialog/Panel/Pilih/Teks"},
                                     {"Obj_Percakapan", "QuestCanvas/Dialog/Panel/Bicara"},
                                     {"Obj_Target", "QuestCanvas/Dialog/Panel/Pilih"}}}),
                       json::array({rect("Bicara", json::array(), json::array({labelAt("Nama"), labelAt("Teks")})),
                                    rect("Pilih", json::array(), json::array({labelAt("Teks")}))}));
  // The panel and the Dialog object around it both start inactive, so a test that sees the
  // dialogue knows that something opened it.
  panelObj["active"] = false;
  json dialog = rect("Dialog", json::array(), json::array({panelObj}));
  dialog["active"] = false;
  json questPanel = rect("Panel", json::array(),
                         json::array({imageAt("Ikon"), imageAt("IkonTarget"), labelAt("Deskripsi"), labelAt("Target"),
                                      labelAt("Reward"), rect("BarQuest"), rect("Notif"), rect("Claim0"),
                                      rect("Claim1"), rect("Claim2")}));
  json canvas = {{"name", "QuestCanvas"},
                 {"components", {{{"type", "Canvas"}}}},
                 {"children", {questPanel, dialog}}};
  json fields = {{"type", "TavroDevQuestSystem"},
                 {"UI_Quest", "QuestCanvas/Panel"},
                 {"IkonQuest", "QuestCanvas/Panel/Ikon"},
                 {"IconTarget", "QuestCanvas/Panel/IkonTarget"},
                 {"Teks_Deskripsi", "QuestCanvas/Panel/Deskripsi"},
                 {"Text_info_Target", "QuestCanvas/Panel/Target"},
                 {"Teks_info_Reward", "QuestCanvas/Panel/Reward"},
                 {"CanvasQuest", "QuestCanvas/Panel"},
                 {"Bar_Quest", "QuestCanvas/Panel/BarQuest"},
                 {"Bar_Notif", "QuestCanvas/Panel/Notif"},
                 {"Bar_Claim", {"QuestCanvas/Panel/Claim0", "QuestCanvas/Panel/Claim1", "QuestCanvas/Panel/Claim2"}},
                 {"Ui_Percakapan", "QuestCanvas/Dialog"},
                 {"Percakapan", "QuestCanvas/Dialog/Panel"},
                 {"QuestLevelUp", {2, 3}}};
  // Keys in system replace the defaults above as whole values: passing QuestLevelUp as {5} gives
  // {5}, not a mix with {2, 3}.
  fields.update(system);
  json quests = {{"name", "Quest"}, {"components", {fields, {{"type", "TavroQuestMessage"}}}}};
  json all = json::array({canvas, quests});
  for (const json& e : extra) all.push_back(e);
  load(all);
  // x = 300 is the closed position of the quest panel; the slide tests measure from it. It is set
  // after load because the object does not exist earlier.
  object("QuestCanvas/Panel").getComponent<hantu::RectTransform>()->setAnchoredX(300);
}

std::string QuestFixture::text(const std::string& path) {
  return object(path).getComponent<hantu::Text>()->text();
}

// Presses the giver's button method directly, so the player need not stand near the character.
void QuestFixture::talkTo(const std::string& giverPath) {
  object(giverPath).getComponent<TavroDevQuestGiver>()->Btn_Quest();
}

// Talking comes first because the loop takes its length from the dialogue panel's TmpTulisan. The
// answer is given after one GantiText for each entry there.
void QuestFixture::accept(const std::string& giverPath) {
  talkTo(giverPath);
  for (size_t i = 0; i < panel().TmpTulisan.size(); ++i) next();
  panel().TombolKonfirm(true);
}

}  // namespace game::test
