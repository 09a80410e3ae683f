// Trigger volumes, camera events, the map-aware switch, the turner and the interaction prompt,
// in the small game scene with real physics contacts.
#include "game/GameFixture.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/VolumeSensor.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Texture.h"
#include <map>
#include "quests/L_CustomSelector.h"
#include "quests/MapKameraGerak.h"
#include "quests/SetInteraksi.h"
#include "quests/SpecialTrigger.h"
#include "quests/TavroDevKustomKameraEvent.h"
#include "quests/TavroDevTriggerEvent.h"

using namespace game;
using namespace game::test;
using hantu::Vec3;
using nlohmann::json;

namespace {

constexpr float kStep = 0.02f;  // one physics step per frame

// The box is 4 units wide and centred on its position, so one at x = 30 covers 28 to 32. It is a
// trigger, so it reports bodies without pushing them.
json volume(const std::string& name, Vec3 at, const json& trigger) {
  return {{"name", name},
          {"position", {at.x, at.y, at.z}},
          {"components", json::array({{{"type", "BoxCollider"}, {"size", {4, 4, 4}}, {"isTrigger", true}}, trigger})}};
}

// Gravity is off so that a walker stays at the height where a test puts it while steps run.
json walker(const std::string& name, const std::string& tag, Vec3 at) {
  return {{"name", name},
          {"tag", tag},
          {"position", {at.x, at.y, at.z}},
          {"components", json::array({{{"type", "Rigidbody"}, {"useGravity", false}}, {{"type", "SphereCollider"}, {"radius", 0.3}}})}};
}

}  // namespace

// Records what two trigger volumes raise. Enter and exit go into one list because their order
// matters; stay events repeat with each step, so they are counted per volume.
class TriggerVolume : public GameFixture {
 protected:
  void SetUp() override {
    // Gerbang keeps the default tag while Jebakan listens for Musuh. The volumes lie 30 units
    // apart in z and Bocil starts at x = 40, so no body begins inside either one.
    load(json::array({volume("Gerbang", {30, 1, 0}, {{"type", "TavroDevTriggerEvent"}}),
                      volume("Jebakan", {30, 1, 30}, {{"type", "TavroDevTriggerEvent"}, {"TagObjct", "Musuh"}}),
                      walker("Bocil", "Musuh", {40, 1, 0})}));
    for (const char* name : {"Gerbang", "Jebakan"}) {
      auto* t = object(name).getComponent<TavroDevTriggerEvent>();
      // The listeners run long after this loop has ended, so they capture their own copy of the
      // name.
      std::string n = name;
      t->OnEnter.addListener([this, n] { heard.push_back(n + " masuk"); });
      t->OnStay.addListener([this, n] { ++stays[n]; });
      t->OnExit.addListener([this, n] { heard.push_back(n + " keluar"); });
    }
  }

  // Moving the object raises nothing by itself; the physics step that follows finds the new
  // overlap or its end.
  void place(const std::string& name, Vec3 at) {
    object(name).transform().setPosition(at);
    frames(1, kStep);
  }

  std::vector<std::string> heard;
  std::map<std::string, int> stays;
};

TEST_F(TriggerVolume, the_default_tag_hears_the_player_enter_stay_every_step_and_leave) {
  // A kinematic body is not moved by gravity or contacts, so the player stays inside the box for
  // the counted steps.
  player().rb->isKinematic = true;
  place("Player", {30, 1, 0});
  EXPECT_EQ(heard, std::vector<std::string>{"Gerbang masuk"});
  // The step inside place raised the enter event and no stay, so these five steps give exactly
  // five stays.
  frames(5, kStep);
  EXPECT_EQ(stays["Gerbang"], 5);
  place("Player", {0, 1, 0});
  EXPECT_EQ(heard, (std::vector<std::string>{"Gerbang masuk", "Gerbang keluar"}));
}

TEST_F(TriggerVolume, other_tags_are_ignored_and_a_chosen_tag_is_heard) {
  place("Bocil", {30, 1, 0});
  frames(3, kStep);
  EXPECT_TRUE(heard.empty()) << "an enemy in the player's volume raises nothing";
  EXPECT_EQ(stays["Gerbang"], 0);
  // Bocil leaves Gerbang in the same move that enters Jebakan. The list then holds a single entry,
  // so the ignored tag raises no exit either.
  place("Bocil", {30, 1, 30});
  EXPECT_EQ(heard, std::vector<std::string>{"Jebakan masuk"});
}

// Camera events -------------------------------------------------------------------------------

class CameraEvents : public GameFixture {
 protected:
  // The table holds the key Dua twice on purpose. Pemicu has a hook set up in data that calls the
  // player's v_EventKamera with "A" and 2, which exercises the route used by scene files.
  void SetUp() override {
    auto ev = [](const std::string& key) { return json{{"KeyName", key}}; };
    load(json::array({{{"name", "Kamera"},
                       {"components",
                        json::array({{{"type", "TavroDevKustomKameraEvent"},
                                      {"CustomKamera", json::array({ev("A"), ev("B"), ev("Dua"), ev("Dua")})}}})}},
                      {{"name", "Pemicu"},
                       {"components",
                        json::array({{{"type", "TavroDevTriggerEvent"},
                                      {"OnEnter", json::array({{{"target", "Player"}, {"call", "v_EventKamera"}, {"args", {"A", 2}}}})}}})}}}));
    events = TavroDevKustomKameraEvent::instance.get();
    // A fatal failure in SetUp keeps the test body from running, so the tests can use the pointer
    // without checking it.
    ASSERT_NE(events, nullptr);
    for (size_t i = 0; i < events->CustomKamera.size(); ++i) {
      // The index is added to the key to tell the two Dua entries apart: they are heard as Dua2
      // and Dua3.
      std::string n = events->CustomKamera[i].KeyName + std::to_string(i);
      events->CustomKamera[i].OnActive.addListener([this, n] { heard.push_back(n + " mulai"); });
      events->CustomKamera[i].OnEnd.addListener([this, n] { heard.push_back(n + " selesai"); });
    }
  }

  // Not owned: the component belongs to the scene, and this pointer must not be used once it is
  // destroyed.
  TavroDevKustomKameraEvent* events = nullptr;
  std::vector<std::string> heard;
};

// A would end at 2 seconds. B starts at 1 second for 1.5, so its end is due at 2.5: nothing is
// heard by 2.4, and B's end has come by 2.6.
TEST_F(CameraEvents, a_second_event_cancels_the_first_whose_end_never_comes) {
  events->v_AktifKamera("A", 2);
  EXPECT_EQ(heard, std::vector<std::string>{"A0 mulai"});
  seconds(1);
  events->v_AktifKamera("B", 1.5f);
  EXPECT_EQ(heard, (std::vector<std::string>{"A0 mulai", "B1 mulai"}));
  seconds(1.4f);
  EXPECT_EQ(heard.size(), 2u);
  seconds(0.2f);
  EXPECT_EQ(heard, (std::vector<std::string>{"A0 mulai", "B1 mulai", "B1 selesai"}));
  seconds(2);
  EXPECT_EQ(heard.size(), 3u) << "A's end never comes";
}

// One call starts both matches in table order. Starting Dua3 cancels the pending end of Dua2, the
// same rule that applies between two separate calls.
TEST_F(CameraEvents, two_entries_with_one_key_both_start_and_only_the_last_ends) {
  events->v_AktifKamera("Dua", 0.5f);
  seconds(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"Dua2 mulai", "Dua3 mulai", "Dua3 selesai"}));
}

TEST_F(CameraEvents, an_unknown_key_raises_nothing_and_leaves_the_running_event) {
  events->v_AktifKamera("A", 1);
  // Keys are case-sensitive, so "a" matches nothing. Had the running event been cancelled before
  // the search, A's end would be missing below.
  events->v_AktifKamera("a", 1);
  seconds(1.1f);
  EXPECT_EQ(heard, (std::vector<std::string>{"A0 mulai", "A0 selesai"}));
}

TEST_F(CameraEvents, the_players_entry_point_forwards_the_key_and_time_from_a_hook) {
  // Invoking the hook directly needs no collider or contact. The end comes between 1.9 and 2.1
  // seconds, which shows that the 2 from the data arrived as the duration.
  object("Pemicu").getComponent<TavroDevTriggerEvent>()->OnEnter.invoke();
  EXPECT_EQ(heard, std::vector<std::string>{"A0 mulai"});
  seconds(1.9f);
  EXPECT_EQ(heard.size(), 1u);
  seconds(0.2f);
  EXPECT_EQ(heard, (std::vector<std::string>{"A0 mulai", "A0 selesai"}));
}

TEST_F(CameraEvents, without_a_camera_event_table_the_player_logs_one_line) {
  world.destroy(*object("Kamera").getComponent<TavroDevKustomKameraEvent>());
  // One frame runs after the destroy and the log is then emptied, so the count covers the two
  // calls below and nothing from the teardown.
  frames(1);
  log.clear();
  // The call is made twice because the error is to be logged once, not at each attempt.
  player().v_EventKamera("A", 2);
  player().v_EventKamera("A", 2);
  EXPECT_EQ(log.count(hantu::LogKind::DesignerError), 1);
  EXPECT_TRUE(log.contains("TavroDevKustomKameraEvent.instance"));
}

// The switch, the turner and the prompt ---------------------------------------------------------

class SmallBehaviours : public GameFixture {
 protected:
  // The turner and the prompt refer to their own objects by name, so each needs a single object
  // that carries the components it works on.
  void SetUp() override {
    load(json::array(
        {{{"name", "Papan"}, {"components", json::array({{{"type", "SpecialTrigger"}}})}},
         {{"name", "Penunjuk"},
          {"position", {0, 0, 30}},
          {"components", json::array({{{"type", "VolumeSensor"}, {"sensorRange", 10}, {"detectTags", {"Target"}}},
                                      {{"type", "L_CustomSelector"}, {"_sensor", "Penunjuk"}}})}},
         {{"name", "Prompt"},
          {"components", json::array({{{"type", "RectTransform"}}, {{"type", "Text"}}, {{"type", "Image"}},
                                      {{"type", "SetInteraksi"}, {"Teks", "Prompt"}, {"ObjGambar", "Prompt"}}})}}}));
  }
};

TEST_F(SmallBehaviours, the_switch_shows_and_hides_unless_the_map_is_open) {
  auto* s = object("Papan").getComponent<SpecialTrigger>();
  s->Aktif(false);
  EXPECT_FALSE(object("Papan").activeSelf());
  // The call goes through the component pointer, so it can switch its object back on although that
  // object is inactive.
  s->Aktif(true);
  EXPECT_TRUE(object("Papan").activeSelf());
  MapKameraGerak::MapOpen = true;
  // Papan is active at this point, so a switch that ignored the open map would visibly hide it.
  s->Aktif(false);
  EXPECT_TRUE(object("Papan").activeSelf()) << "the map is open: left as it is";
}

// Jauh is 8 units away. Dekat is at the square root of 3 * 3 + 6 * 6, about 6.7, so it is nearer
// even with its height counted, and both lie within the sensor's range of 10.
TEST_F(SmallBehaviours, the_turner_faces_the_nearest_object_about_the_vertical_axis_only) {
  auto* turner = object("Penunjuk").getComponent<L_CustomSelector>();
  turner->v_RotateToObject();
  EXPECT_EQ(object("Penunjuk").transform().rotation(), hantu::Quat::identity()) << "nothing seen: no turn";

  world.createObject("Jauh").setTag("Target");
  world.findObject("Jauh")->addComponent<hantu::SphereCollider>();
  world.findObject("Jauh")->transform().setPosition({8, 0, 30});
  world.createObject("Dekat").setTag("Target");
  world.findObject("Dekat")->addComponent<hantu::SphereCollider>();
  world.findObject("Dekat")->transform().setPosition({-3, 6, 30});  // high above, to the west
  // The physics step lets the sensor notice the colliders that were just added.
  frames(1, kStep);
  turner->v_RotateToObject();
  Vec3 e = object("Penunjuk").transform().eulerAngles();
  // Dekat is 6 units higher, so aiming straight at it would tilt x. The yaw tells the targets
  // apart: Dekat on the -x side gives 270, while Jauh would give 90.
  EXPECT_NEAR(e.x, 0, 1e-3f);
  EXPECT_NEAR(e.z, 0, 1e-3f);
  EXPECT_NEAR(e.y, 270, 1e-2f) << "turned toward the nearer object, to the west";
}

TEST_F(SmallBehaviours, the_prompt_takes_its_text_and_an_icon_by_number) {
  auto* prompt = object("Prompt").getComponent<SetInteraksi>();
  auto one = std::make_shared<hantu::Texture>(1, 1, std::vector<uint8_t>{255, 0, 0, 255});
  auto two = std::make_shared<hantu::Texture>(1, 1, std::vector<uint8_t>{0, 255, 0, 255});
  prompt->Gambar = {one, two};
  prompt->v_Set("Bicara");
  // Icons are numbered from zero, so 1 picks the second of the two.
  prompt->v_SetGambbar(1);
  EXPECT_EQ(object("Prompt").getComponent<hantu::Text>()->text(), "Bicara");
  EXPECT_EQ(object("Prompt").getComponent<hantu::Image>()->picture, two);
  log.clear();
  // With two icons, 2 is the first number past the end. The picture stays and one designer error
  // is logged; the log was cleared so that just this call is counted.
  prompt->v_SetGambbar(2);
  EXPECT_EQ(object("Prompt").getComponent<hantu::Image>()->picture, two) << "an icon past the list changes nothing";
  EXPECT_EQ(log.count(hantu::LogKind::DesignerError), 1);
}
