/*
 * Builds scenes of named teleport points beside a transition animator and a notification canvas,
 * then checks numbering, activation, saving and the teleport itself. A point's place in the name
 * order is its number: it appears as IDTeleport, in the stored key such as "Tp_1", and as the
 * IDSelected that v_Pindah reads. loadPoints has to run before the helpers, which look into the
 * loaded scene, while a stored key that should count from the start is set before it.
 */
#include <algorithm>
#include <fstream>

#include "QuestFixture.h"
#include "platform/anim/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "quests/CheckpointManager.h"
#include "quests/Obj_Checkpoint.h"

using namespace game;
using namespace game::test;

namespace {

// These two have to match the WarnaTerbuka pair in point(), where the first entry is the unlocked
// colour and the second the locked one.
const hantu::Color kUnlocked{0, 1, 0, 1};
const hantu::Color kLocked{0.5f, 0.5f, 0.5f, 1};

// The sprite is there because its colour shows the lock state. The two Popup paths are built from
// the point's name and have to match the children below.
json point(const std::string& name, hantu::Vec3 at) {
  return {{"name", name},
          {"position", {at.x, at.y, at.z}},
          {"components",
           {{{"type", "SpriteRenderer"}},
            {{"type", "Obj_Checkpoint"},
             {"GambarTeleport", name},
             {"WarnaTerbuka", {{0, 1, 0, 1}, {0.5, 0.5, 0.5, 1}}},
             {"Popup", {name + "/Buka", name + "/Cek"}}}}},
          {"children",
           {{{"name", "Buka"}, {"components", {{{"type", "Item_Kunci"}, {"Tulisan", name}}}}},
            {{"name", "Cek"}, {"components", {{{"type", "Item_Kunci"}, {"Tulisan", name}}}}}}}};
}

class Checkpoints : public QuestFixture {
 protected:
  void loadPoints(const std::vector<std::string>& names) {
    // The controller file is written before loadQuests, because the Animator in the scene refers
    // to it.
    std::filesystem::path anim = std::filesystem::path(hantu::AssetLibrary::instance().root()) / "animators" / "Transisi.json";
    std::ofstream(anim) << R"({"defaultState": "Diam", "states": [{"name": "Diam"}, {"name": "pindah", "length": 1.2}]})";
    json objects = json::array();
    objects.push_back({{"name", "Transisi"},
                       {"components",
                        {{{"type", "Animator"}, {"controller", "animators/Transisi.json"}},
                         {{"type", "CheckpointManager"}, {"AnimTransisi", "Transisi"}}}}});
    // One object serves as both the pop-up and its upper text, so tests read the message at
    // Notif/Popup.
    json popup = {{"name", "Popup"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Text"}}}}};
    json notif = {{"name", "Notif"},
                  {"components",
                   {{{"type", "Canvas"}},
                    {{"type", "Canvas_Notification"}, {"ObjUtama", "Notif/Popup"}, {"TeksAtas", "Notif/Popup"}}}},
                  {"children", json::array({popup})}};
    objects.push_back(notif);
    float x = 0;
    // Points stand 10 apart in the order of the list given, not of their numbers: the first is at
    // x = 10, the second at x = 20.
    for (const std::string& n : names) objects.push_back(point(n, {x += 10, 0, 20}));
    loadQuests(objects);
  }
  Obj_Checkpoint& cp(const std::string& name) { return *object(name).getComponent<Obj_Checkpoint>(); }
  CheckpointManager& hubCp() { return *CheckpointManager::instance; }
  hantu::Color colour(const std::string& name) { return object(name).getComponent<hantu::SpriteRenderer>()->color; }
  // Records every hook of the points named, in the order raised.
  std::vector<std::string> hooks;
  // Records only what is raised after the call, so tests do their preparation first. The name is
  // captured by value because the listener outlives this call.
  void listen(const std::string& name) {
    cp(name).OnAktif.addListener([this, name] { hooks.push_back(name + " aktif"); });
    cp(name).OnGakAktif.addListener([this, name] { hooks.push_back(name + " mati"); });
  }
};

TEST_F(Checkpoints, points_are_numbered_by_their_names_as_text) {
  std::vector<std::string> names;
  for (int i = 11; i >= 0; --i) names.push_back("Tp" + std::to_string(i));
  // The list now runs Tp6 down to Tp0, then Tp11 down to Tp7. It is sorted neither way, so the
  // expected order cannot come from the scene's own order.
  std::rotate(names.begin(), names.begin() + 5, names.end());
  loadPoints(names);
  // Text order compares character by character, so Tp10 comes before Tp2, and Tp2 gets number 4.
  const std::vector<std::string> order = {"Tp0", "Tp1", "Tp10", "Tp11", "Tp2", "Tp3", "Tp4", "Tp5", "Tp6", "Tp7", "Tp8", "Tp9"};
  ASSERT_EQ(hubCp().ListCheckPoint.size(), 12u);
  for (size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(cp(order[i]).IDTeleport, static_cast<int>(i)) << order[i];
    EXPECT_EQ(hubCp().ListCheckPoint[i]->name(), order[i]);
  }
}

TEST_F(Checkpoints, reaching_b_while_a_is_active_moves_the_checkpoint_and_unlocks_b) {
  loadPoints({"A", "B"});
  EXPECT_EQ(colour("B"), kLocked);
  // A is made active before the listeners are added, so hooks holds only what reaching B raises.
  cp("A").v_CheckAktif();
  listen("A");
  listen("B");
  cp("B").v_CheckAktif();
  // The off hook runs for both points, B included, before B's on hook. A listener on OnGakAktif
  // must therefore expect a call on the point that is about to become active.
  EXPECT_EQ(hooks, (std::vector<std::string>{"A mati", "B mati", "B aktif"}));
  EXPECT_TRUE(cp("B").IsActive);
  EXPECT_FALSE(cp("A").IsActive);
  EXPECT_EQ(store->getString("Tp_1"), "Tebuka Mas");
  EXPECT_TRUE(cp("B").TeleportTerbuka);
  EXPECT_EQ(colour("B"), kUnlocked);
}

TEST_F(Checkpoints, reaching_the_active_point_again_does_nothing) {
  loadPoints({"A"});
  cp("A").v_CheckAktif();
  // A marker in place of the saved text: a repeated save would overwrite it.
  store->setString("Tp_0", "lama");
  listen("A");
  cp("A").v_CheckAktif();
  EXPECT_TRUE(hooks.empty());
  EXPECT_EQ(store->getString("Tp_0"), "lama") << "no second write";
}

TEST_F(Checkpoints, a_point_whose_key_exists_is_unlocked_from_the_start) {
  // Stored before the load, since the point takes its lock state from the key when it starts. B is
  // second by name, hence number 1.
  store->setString("Tp_1", "Tebuka Mas");
  loadPoints({"A", "B"});
  EXPECT_TRUE(cp("B").v_CheckTpTerbuka());
  EXPECT_EQ(colour("B"), kUnlocked);
  EXPECT_FALSE(cp("A").TeleportTerbuka);
  EXPECT_FALSE(cp("B").IsActive) << "activity is never saved";
}

TEST_F(Checkpoints, the_first_visit_says_unlocked_and_later_visits_say_checkpoint) {
  loadPoints({"A"});
  // The message depends on the lock state at the time of the call, and v_CheckAktif unlocks the
  // point. Called after it, v_SetInfo can no longer announce the first visit.
  cp("A").v_SetInfo();
  EXPECT_EQ(text("Notif/Popup"), "Teleport Terbuka!");
  cp("A").v_CheckAktif();
  cp("A").v_SetInfo();
  EXPECT_EQ(text("Notif/Popup"), "Checkpoint!");
}

TEST_F(Checkpoints, a_teleport_moves_the_player_at_half_a_second_under_the_transition) {
  loadPoints({"A", "B"});
  int started = 0, ended = 0;
  hubCp().OnMulaiPindah.addListener([&] { ++started; });
  hubCp().OnSelesaiPindah.addListener([&] { ++ended; });
  hantu::Vec3 before = player().transform().position();
  // IDSelected is static and outlives a test, so each test that teleports sets it first. Number 1
  // is B, at x = 20.
  CheckpointManager::IDSelected = 1;
  hubCp().v_Pindah();
  EXPECT_EQ(started, 1);
  EXPECT_TRUE(log.contains("Pindah Ke Telepotr : 1"));
  frames(1);
  EXPECT_EQ(object("Transisi").getComponent<hantu::Animator>()->currentStateName(), "pindah");
  frames(28);  // 0.4833 s
  EXPECT_NEAR(player().transform().position().x, before.x, 0.5f);
  frames(1);  // 0.5 s
  EXPECT_FLOAT_EQ(player().transform().position().x, 20);
  EXPECT_FLOAT_EQ(player().transform().position().z, 20);
  EXPECT_EQ(ended, 0);
  // The end is announced by frame 60, or 1.0 s, before the 1.2 s of the transition state have
  // passed.
  frames(30);
  EXPECT_EQ(ended, 1);
}

TEST_F(Checkpoints, a_destination_that_names_no_point_moves_nothing_and_raises_nothing) {
  loadPoints({"A"});
  int started = 0;
  hubCp().OnMulaiPindah.addListener([&] { ++started; });
  hantu::Vec3 before = player().transform().position();
  // With a single point, 0 is the only valid number.
  CheckpointManager::IDSelected = 3;
  hubCp().v_Pindah();
  // Two thirds of a second, past the half second at which a teleport would have moved the player.
  frames(40);
  EXPECT_EQ(started, 0);
  EXPECT_TRUE(log.contains("there is no teleport point 3 (there are 1); nothing moves"));
  EXPECT_NEAR(player().transform().position().x, before.x, 0.1f);
}

TEST_F(Checkpoints, two_points_sharing_a_name_are_warned_about) {
  // Names decide the numbers, so two equal names leave nothing to tell the points apart.
  loadPoints({"Sama", "Sama"});
  EXPECT_TRUE(log.contains("two teleport points are named 'Sama'"));
}

}  // namespace
