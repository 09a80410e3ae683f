/*
 * Places small box colliders around a sensor in a bare world, runs a detection pulse and compares
 * the names it lists, in order, with those expected. The fixture turns off the pulse on each
 * frame, so most tests set up targets and filters first and then pulse by hand, while the timing
 * tests step the world instead. Other cases read the list after objects vanish, count the hooks
 * raised and look the sensor up in the registry.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/services/VolumeSensor.h"

using namespace hantu;

namespace {

class VolumeSensorTest : public ::testing::Test {
 protected:
  // The world must be declared first: the two references below are initialised from it in order,
  // and it owns what they refer to.
  World world;
  SceneObject& eye = world.createObject("Player");
  VolumeSensor& sensor = eye.addComponent<VolumeSensor>();

  void SetUp() override {
    sensor.pulseEachFrame = false;
    sensor.sensorRange = 5;
  }

  // The default box reaches 0.25 from its centre, so a target at distance 4 lies well inside the
  // range of 5. The world owns the returned object.
  SceneObject& target(const std::string& name, Vec3 position, const std::string& tag = "Musuh", int layer = 0,
                      float size = 0.5f) {
    SceneObject& o = world.createObject(name);
    o.transform().setPosition(position);
    o.setTag(tag);
    o.setLayer(layer);
    o.addComponent<BoxCollider>().setSize({size, size, size});
    return o;
  }

  std::vector<std::string> seen() const {
    std::vector<std::string> out;
    for (SceneObject* o : sensor.detectedObjects()) out.push_back(o->name());
    return out;
  }
};

using Names = std::vector<std::string>;

// Distances are 4, 1, 2 and 7, created out of order so that creation order cannot pass for
// sorting. The last box starts at 6.75, beyond the range.
TEST_F(VolumeSensorTest, lists_detected_objects_nearest_first) {
  target("Far", {0, 0, 4});
  target("Close", {-1, 0, 0});
  target("Middle", {0, 2, 0});
  target("Outside", {0, 0, 7});
  sensor.pulse();
  EXPECT_EQ(seen(), (Names{"Close", "Middle", "Far"}));
  EXPECT_EQ(sensor.nearest()->name(), "Close");
}

TEST_F(VolumeSensorTest, detects_by_collider_overlap_and_orders_by_object_position) {
  // A wall whose centre is beyond the range but whose face is inside it.
  target("Wall", {0, 0, 6}, "Musuh", 0, 3);  // face at z 4.5
  // The crate's face is at 4.8 - 0.25 = 4.55, slightly farther than the wall's 4.5, yet its centre
  // is nearer than 6. Sorting by face would put the wall first.
  target("Crate", {0, 0, 4.8f});
  sensor.pulse();
  EXPECT_EQ(seen(), (Names{"Crate", "Wall"}));
}

TEST_F(VolumeSensorTest, range_can_be_changed) {
  target("Kid", {0, 0, 8});
  sensor.pulse();
  EXPECT_TRUE(seen().empty());
  sensor.setRange(9);
  sensor.pulse();
  EXPECT_EQ(seen(), Names{"Kid"});
  LogCapture log;
  // Each bad value logs one warning and leaves the range at 9. NaN needs its own check because
  // every ordered comparison with it is false.
  sensor.setRange(-1);
  sensor.setRange(NAN);
  EXPECT_EQ(log.count(LogKind::Warning), 2);
  EXPECT_EQ(sensor.range(), 9);
}

struct TagCase {
  const char* name;
  std::vector<std::string> tags;
  Names expected;
};

// Expected names follow the targets' distances 1, 2 and 3, not the order of the tag list.
const TagCase kTagCases[] = {
    {"empty_list_takes_any_tag", {}, {"Enemy", "Coin", "Villager"}},
    {"one_tag", {"Musuh"}, {"Enemy"}},
    {"several_tags", {"Musuh", "Untagged"}, {"Enemy", "Villager"}},
    {"unknown_tag", {"Player"}, {}},
};

class SensorTagTest : public VolumeSensorTest, public ::testing::WithParamInterface<TagCase> {};

TEST_P(SensorTagTest, keeps_only_listed_tags) {
  target("Enemy", {1, 0, 0}, "Musuh");
  target("Coin", {2, 0, 0}, "Koin");
  target("Villager", {3, 0, 0}, "Untagged");
  sensor.detectTags = GetParam().tags;
  sensor.pulse();
  EXPECT_EQ(seen(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Tags, SensorTagTest, ::testing::ValuesIn(kTagCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Bit n of the mask admits layer n, and -1 has every bit set. The ground is nearer, so it would
// head the list if the mask let it through.
TEST_F(VolumeSensorTest, layer_mask_filters_detections) {
  target("Ground", {1, 0, 0}, "Musuh", 9);
  target("Enemy", {2, 0, 0}, "Musuh", 8);
  sensor.detectionLayers = 1 << 8;
  sensor.pulse();
  EXPECT_EQ(seen(), Names{"Enemy"});
  sensor.detectionLayers = -1;
  sensor.pulse();
  EXPECT_EQ(seen(), (Names{"Ground", "Enemy"}));
}

// Both colliders lie within range and nearer than the enemy, so without the exclusion they would
// come first.
TEST_F(VolumeSensorTest, ignores_its_own_object_and_descendants) {
  eye.addComponent<SphereCollider>();
  SceneObject& hand = world.createObject("Hand", &eye.transform());
  hand.transform().setLocalPosition({0.5f, 0, 0});
  hand.addComponent<BoxCollider>().setTrigger(true);
  target("Enemy", {3, 0, 0});
  sensor.pulse();
  EXPECT_EQ(seen(), Names{"Enemy"});
}

// The kid carries a box and a trigger sphere, both in range, but gets a single entry; the zone has
// only a trigger.
TEST_F(VolumeSensorTest, finds_triggers_and_bodies_and_counts_an_object_once) {
  SceneObject& kid = target("Kid", {2, 0, 0});
  kid.addComponent<SphereCollider>().setTrigger(true);
  kid.addComponent<Rigidbody>().useGravity = false;
  target("Zone", {0, 3, 0}).getComponent<BoxCollider>()->setTrigger(true);
  sensor.pulse();
  EXPECT_EQ(seen(), (Names{"Kid", "Zone"}));
}

// No second pulse runs, so the drop-out must happen when the list is read. Only b is queried
// afterwards, since a has been destroyed.
TEST_F(VolumeSensorTest, destroyed_or_deactivated_detections_drop_out_at_once) {
  SceneObject& a = target("A", {1, 0, 0});
  SceneObject& b = target("B", {2, 0, 0});
  target("C", {3, 0, 0});
  sensor.pulse();
  world.destroy(a);
  b.setActive(false);
  EXPECT_EQ(seen(), Names{"C"});
  EXPECT_EQ(sensor.nearest()->name(), "C");
  EXPECT_FALSE(sensor.isDetected(b));
}

TEST_F(VolumeSensorTest, pulses_each_frame_when_asked) {
  sensor.pulseEachFrame = true;
  SceneObject& kid = target("Kid", {0, 0, 20});
  world.step(0.02f);
  EXPECT_TRUE(seen().empty());
  kid.transform().setPosition({0, 0, 2});
  world.step(0.02f);
  EXPECT_EQ(seen(), Names{"Kid"});
}

// Four steps make 0.08 seconds, short of the interval; the fifth brings it to 0.1.
TEST_F(VolumeSensorTest, pulses_on_an_interval_of_game_time) {
  sensor.pulseInterval = 0.1f;
  target("Kid", {0, 0, 2});
  for (int i = 0; i < 4; ++i) world.step(0.02f);
  EXPECT_TRUE(seen().empty());
  world.step(0.02f);
  EXPECT_EQ(seen(), Names{"Kid"});
}

// The hooks mark changes, not pulses: the second pulse in each state raises nothing, so four
// pulses give two entries.
TEST_F(VolumeSensorTest, raises_its_hooks_when_detections_appear_and_vanish) {
  std::vector<std::string> raised;
  sensor.onSomeDetection.addListener([&] { raised.push_back("some"); });
  sensor.onNoDetection.addListener([&] { raised.push_back("none"); });
  SceneObject& kid = target("Kid", {0, 0, 2});
  sensor.pulse();
  sensor.pulse();
  kid.setActive(false);
  sensor.pulse();
  sensor.pulse();
  EXPECT_EQ(raised, (std::vector<std::string>{"some", "none"}));
}

TEST_F(VolumeSensorTest, is_registered_with_its_field_and_entry_points) {
  const TypeInfo* t = Registry::instance().find("VolumeSensor");
  ASSERT_TRUE(t);
  EXPECT_TRUE(t->findField("sensorRange"));
  EXPECT_FALSE(t->findEntries("Pulse").empty());
  EXPECT_FALSE(t->findEntries("SetRange").empty());
}

}  // namespace
