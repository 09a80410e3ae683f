// Timed removal and hiding, and leaving the parent with the sensor check that follows.
#include "../game/GameFixture.h"
#include "presentation/AutoHancur.h"
#include "presentation/AutoUnParent.h"

using namespace game;
using namespace game::test;
using hantu::Vec3;
using nlohmann::json;

namespace {

// Turns a raised hook into a number the test can read from the hub's DataScore. Different amounts
// for different hooks show which one ran and how often.
json scoreCall(int amount) {
  return json::array({{{"target", "Hub"}, {"component", "DapatHadiah"}, {"call", "TambahScore"}, {"arg", amount}}});
}

class TimedBehaviours : public GameFixture {};

// The data gives no LamaHancur, so this checks the default wait. The reads at 2.9 s and 3.1 s
// stand on either side of it, and a score of exactly 1 means the hook ran once.
TEST_F(TimedBehaviours, auto_hancur_raises_its_hook_and_removes_its_object_after_three_seconds) {
  load(json::array({{{"name", "Asap"}, {"components", {{{"type", "AutoHancur"}, {"OnHancur", scoreCall(1)}}}}}}));
  seconds(2.9f);
  EXPECT_EQ(hub().DataScore, 0);
  EXPECT_NE(world.findByPath("Asap"), nullptr);
  seconds(0.2f);
  EXPECT_EQ(hub().DataScore, 1);
  EXPECT_EQ(world.findByPath("Asap"), nullptr);
}

TEST_F(TimedBehaviours, deactivating_cancels_the_removal_and_enabling_starts_a_new_wait) {
  load(json::array(
      {{{"name", "Asap"}, {"components", {{{"type", "AutoHancur"}, {"LamaHancur", 1}, {"OnHancur", scoreCall(1)}}}}}}));
  seconds(0.5f);
  object("Asap").setActive(false);
  // Long enough for the first wait to end if switching off had not cancelled it.
  seconds(2);
  EXPECT_EQ(hub().DataScore, 0);
  object("Asap").setActive(true);
  // A wait that was only paused would have 0.5 s left and would end within this 0.9 s. The new one
  // needs the full second and ends in the next 0.2 s.
  seconds(0.9f);
  EXPECT_NE(world.findByPath("Asap"), nullptr) << "the wait starts again from the enabling";
  seconds(0.2f);
  EXPECT_EQ(hub().DataScore, 1);
  EXPECT_EQ(world.findByPath("Asap"), nullptr);
}

TEST_F(TimedBehaviours, munculitem_leaves_the_template_where_the_object_stands_or_nothing_without_one) {
  // Written before the load, so the template exists when the scene data names it.
  writeAsset("templates/Koin.json", R"({"name": "Koin", "tag": "Koin"})");
  load(json::array({{{"name", "Peti"},
                     {"position", {2, 0, 3}},
                     {"rotation", {0, 90, 0}},
                     {"components", {{{"type", "AutoHancur"}, {"LamaHancur", 10}, {"ObjectMuncul", {{"template", "Koin"}}}}}}},
                    {{"name", "Kosong"}, {"components", {{{"type", "AutoHancur"}, {"LamaHancur", 10}}}}}}));
  // Called directly; the ten-second waits keep the timed removal out of this test.
  object("Peti").getComponent<AutoHancur>()->MunculItem();
  hantu::SceneObject* coin = world.findWithTag("Koin");
  ASSERT_NE(coin, nullptr);
  EXPECT_NEAR(distance(coin->transform().position(), Vec3{2, 0, 3}), 0, 1e-5f);
  EXPECT_NEAR(coin->transform().eulerAngles().y, 90, 1e-3f);
  // Cleared so that the last check sees only the lines of the second call.
  log.clear();
  object("Kosong").getComponent<AutoHancur>()->MunculItem();
  EXPECT_EQ(world.findAllWithTag("Koin").size(), 1u);
  EXPECT_TRUE(log.lines().empty()) << "no template is no error";
}

// The reads at 0.4 s and 0.6 s straddle the half second. The second round shows that the wait is
// armed at each enabling and not just once.
TEST_F(TimedBehaviours, auto_hide_switches_the_object_off_after_each_enabling) {
  load(json::array({{{"name", "Kilat"}, {"components", {{{"type", "AutoHide"}, {"Waktu", 0.5}}}}}}));
  seconds(0.4f);
  EXPECT_TRUE(object("Kilat").activeSelf());
  seconds(0.2f);
  EXPECT_FALSE(object("Kilat").activeSelf());
  object("Kilat").setActive(true);
  seconds(0.4f);
  EXPECT_TRUE(object("Kilat").activeSelf());
  seconds(0.2f);
  EXPECT_FALSE(object("Kilat").activeSelf());
}

class UnParent : public GameFixture {
 protected:
  // A box the sensor can see at `boxAt`; the effect starts inactive under a turned, moved parent.
  void loadEffect(bool resetPos, Vec3 boxAt) {
    // The effect starts inactive so that the test chooses the moment of enabling. SensorPlayer is
    // a path to the effect itself, valid while it is still under its parent. OnFound adds 1 and
    // OnHide adds 100, so the score tells them apart.
    json effect = {{"name", "Efek"},
                   {"active", false},
                   {"position", {1, 0, 0}},
                   {"components",
                    {{{"type", "VolumeSensor"}, {"sensorRange", 2}, {"detectTags", {"Target"}}},
                     {{"type", "AutoUnParent"},
                      {"SensorPlayer", "Induk/Efek"},
                      {"ResetPos", resetPos},
                      {"FungsiSensor", true},
                      {"OnFound", scoreCall(1)},
                      {"OnHide", scoreCall(100)}}}}};
    load(json::array({{{"name", "Induk"}, {"position", {10, 0, 0}}, {"rotation", {0, 90, 0}}, {"children", {effect}}},
                      {{"name", "Kotak"},
                       {"tag", "Target"},
                       {"position", {boxAt.x, boxAt.y, boxAt.z}},
                       {"components", {{{"type", "BoxCollider"}, {"isTrigger", true}}}}}}));
  }
};

TEST_F(UnParent, leaves_its_parent_where_it_stands_and_reports_what_the_sensor_sees) {
  // The box stands exactly where the effect will be after leaving: local (1, 0, 0), turned a
  // quarter, is (0, 0, -1), plus the parent's (10, 0, 0).
  loadEffect(false, {10, 0, -1});
  // The reference is taken before the enabling, because the object then leaves Induk and this path
  // no longer leads to it.
  hantu::SceneObject& efek = object("Induk/Efek");
  efek.setActive(true);
  EXPECT_EQ(efek.transform().parent(), nullptr);
  EXPECT_NEAR(distance(efek.transform().position(), Vec3{10, 0, -1}), 0, 1e-4f) << "the parent's quarter turn takes its local +x to world -z";
  EXPECT_TRUE(efek.getComponent<AutoUnParent>()->CustomEvent);
  seconds(0.15f);
  EXPECT_EQ(hub().DataScore, 0) << "the sensor is read 0.2 s after the enabling";
  seconds(0.1f);
  EXPECT_EQ(hub().DataScore, 1) << "the box is inside the sensor";
}

TEST_F(UnParent, reset_pos_moves_onto_the_parent_first_and_nothing_in_range_raises_on_hide) {
  // About 64 units from the parent, far outside the sensor's range of 2.
  loadEffect(true, {50, 0, 50});
  world.findByPath("Induk/Efek")->setActive(true);
  // Looked up by name, since the enabling has just taken the object out from under Induk.
  hantu::SceneObject& efek = *world.findObject("Efek");
  EXPECT_NEAR(distance(efek.transform().position(), Vec3{10, 0, 0}), 0, 1e-4f);
  seconds(0.25f);
  // Exactly 100 means one OnHide and no OnFound.
  EXPECT_EQ(hub().DataScore, 100);
}

TEST_F(UnParent, a_later_enabling_without_a_parent_stays_where_it_is) {
  loadEffect(true, {50, 0, 50});
  world.findByPath("Induk/Efek")->setActive(true);
  hantu::SceneObject& efek = *world.findObject("Efek");
  // A spot away from the old parent's (10, 0, 0), so a move back there would show, although
  // ResetPos is still set.
  efek.transform().setPosition({3, 0, 4});
  efek.setActive(false);
  efek.setActive(true);
  EXPECT_NEAR(distance(efek.transform().position(), Vec3{3, 0, 4}), 0, 1e-5f);
}

TEST_F(UnParent, v_action_passes_sensor_events_on_only_while_custom_event_is_set) {
  loadEffect(false, {50, 0, 50});
  world.findByPath("Induk/Efek")->setActive(true);
  auto& c = *world.findObject("Efek")->getComponent<AutoUnParent>();
  // v_Action still raises both hooks with this off, 1 + 100 = 101, so CustomEvent alone decides
  // whether it passes them on.
  c.FungsiSensor = false;
  c.v_Action(true);
  c.v_Action(false);
  EXPECT_EQ(hub().DataScore, 101);
  c.CustomEvent = false;
  c.v_Action(true);
  EXPECT_EQ(hub().DataScore, 101);
  // The object is gone after the next frame, and the reference c must not be used from then on.
  c.v_hancur();
  frames(1);
  EXPECT_EQ(world.findObject("Efek"), nullptr);
}

}  // namespace
