/*
 * Runs a sensor at the world origin against boxes and spheres placed at known distances and
 * compares its list, in order, with what the geometry gives. A pulse fills the list from the
 * physics world, and the accessors read it back. The fixture switches automatic pulsing off, so
 * most tests place objects, call pulse() and then look. The parameterised suites repeat that round
 * for tags, for ways of moving an object and for changes made between two pulses. The last test
 * checks moving sensors against a brute-force answer on each frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/VolumeSensor.h"
#include "TestSupport.h"

using namespace hantu;

namespace {

class VolumeSensorTest : public ::testing::Test {
 protected:
  // The world must stay declared first: members are built in this order, and the two references
  // below are made from it.
  World world;
  SceneObject& eye = world.createObject("Player");
  VolumeSensor& sensor = eye.addComponent<VolumeSensor>();

  // With automatic pulsing off, stepping the world cannot refresh the list behind a test's back.
  // The distances used in the tests are chosen around the range of 5.
  void SetUp() override {
    sensor.pulseEachFrame = false;
    sensor.sensorRange = 5;
  }

  // Makes a cube with edge `size` centred on `position`, so its near face is half an edge closer
  // than its centre: with the default 0.5, a target at z 4 begins at z 3.75.
  SceneObject& target(const std::string& name, Vec3 position, const std::string& tag = "Musuh", int layer = 0,
                      float size = 0.5f) {
    SceneObject& o = world.createObject(name);
    o.transform().setPosition(position);
    o.setTag(tag);
    o.setLayer(layer);
    o.addComponent<BoxCollider>().setSize({size, size, size});
    return o;
  }

  // Keeps the sensor's own order, so comparing the result with a list of names checks the sorting
  // as well as the contents.
  std::vector<std::string> seen() const {
    std::vector<std::string> out;
    for (SceneObject* o : sensor.detectedObjects()) out.push_back(o->name());
    return out;
  }
};

using Names = std::vector<std::string>;

TEST_F(VolumeSensorTest, lists_detected_objects_nearest_first) {
  // Created out of order on purpose: the distances are 4, 1 and 2, so a list in creation order
  // would fail. The one at 7 has its near face at 6.75, still beyond 5.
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
  // The crate's face is at z 4.55, behind the wall's 4.5, but its centre at 4.8 is nearer than the
  // wall's at 6. Crate first therefore proves that sorting goes by position and not by face.
  target("Crate", {0, 0, 4.8f});
  sensor.pulse();
  EXPECT_EQ(seen(), (Names{"Crate", "Wall"}));
}

TEST_F(VolumeSensorTest, range_can_be_changed) {
  // The near face is at z 7.75, outside the range of 5 and inside the later range of 9.
  target("Kid", {0, 0, 8});
  sensor.pulse();
  EXPECT_TRUE(seen().empty());
  sensor.setRange(9);
  sensor.pulse();
  EXPECT_EQ(seen(), Names{"Kid"});
  LogCapture log;
  // A negative range and a NaN are each refused with one warning, and the last good value of 9
  // stays. The capture has to exist before these calls to count them.
  sensor.setRange(-1);
  sensor.setRange(NAN);
  EXPECT_EQ(log.count(LogKind::Warning), 2);
  EXPECT_EQ(sensor.range(), 9);
}

// `expected` is written nearest first, following the distances 1, 2 and 3 that the test gives its
// targets.
struct TagCase {
  const char* name;
  std::vector<std::string> tags;
  Names expected;
};

// An object passes when its tag equals one of the listed ones, so two tags widen the result rather
// than narrow it. An empty list switches the filter off.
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

// The case name becomes part of the test name, where GoogleTest accepts only letters, digits and
// underscores, so new rows must keep to those.
INSTANTIATE_TEST_SUITE_P(Tags, SensorTagTest, ::testing::ValuesIn(kTagCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VolumeSensorTest, layer_mask_filters_detections) {
  target("Ground", {1, 0, 0}, "Musuh", 9);
  target("Enemy", {2, 0, 0}, "Musuh", 8);
  // Bit n of the mask stands for layer n: 1 << 8 lets layer 8 through and stops layer 9, even
  // though Ground is the nearer of the two.
  sensor.detectionLayers = 1 << 8;
  sensor.pulse();
  EXPECT_EQ(seen(), Names{"Enemy"});
  // -1 has every bit set, so both layers pass and Ground comes first at 1 m.
  sensor.detectionLayers = -1;
  sensor.pulse();
  EXPECT_EQ(seen(), (Names{"Ground", "Enemy"}));
}

TEST_F(VolumeSensorTest, ignores_its_own_object_and_descendants) {
  // This collider is centred on the sensor itself and the hand is half a metre away. Both are well
  // within range, so only their place in the sensor's own hierarchy can keep them out.
  eye.addComponent<SphereCollider>();
  SceneObject& hand = world.createObject("Hand", &eye.transform());
  hand.transform().setLocalPosition({0.5f, 0, 0});
  hand.addComponent<BoxCollider>().setTrigger(true);
  target("Enemy", {3, 0, 0});
  sensor.pulse();
  EXPECT_EQ(seen(), Names{"Enemy"});
}

TEST_F(VolumeSensorTest, finds_triggers_and_bodies_and_counts_an_object_once) {
  // Kid ends up with a box, a trigger sphere and a body, all of them on one object, and must still
  // take a single entry in the list.
  SceneObject& kid = target("Kid", {2, 0, 0});
  kid.addComponent<SphereCollider>().setTrigger(true);
  kid.addComponent<Rigidbody>().useGravity = false;
  // Zone has nothing but a trigger collider and no body, which shows that triggers are found in
  // their own right.
  target("Zone", {0, 3, 0}).getComponent<BoxCollider>()->setTrigger(true);
  sensor.pulse();
  EXPECT_EQ(seen(), (Names{"Kid", "Zone"}));
}

TEST_F(VolumeSensorTest, destroyed_or_deactivated_detections_drop_out_at_once) {
  SceneObject& a = target("A", {1, 0, 0});
  SceneObject& b = target("B", {2, 0, 0});
  target("C", {3, 0, 0});
  sensor.pulse();
  // No pulse follows these two changes: the accessors themselves have to leave out objects that
  // were destroyed or deactivated since the list was made.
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
  // The move happens between two steps, and the next step alone must both bring the new position
  // to the physics world and run the pulse that finds it.
  kid.transform().setPosition({0, 0, 2});
  world.step(0.02f);
  EXPECT_EQ(seen(), Names{"Kid"});
}

TEST_F(VolumeSensorTest, pulses_on_an_interval_of_game_time) {
  sensor.pulseInterval = 0.1f;
  target("Kid", {0, 0, 2});
  // Four frames of 0.02 s make 0.08 s, short of the 0.1 s interval. The fifth frame below
  // completes it, and only then does the list fill.
  hantu::test::frames(world, 4, 0.02f);
  EXPECT_TRUE(seen().empty());
  world.step(0.02f);
  EXPECT_EQ(seen(), Names{"Kid"});
}

TEST_F(VolumeSensorTest, raises_its_hooks_when_detections_appear_and_vanish) {
  std::vector<std::string> raised;
  // The hooks fire on a change between empty and not empty, not on each pulse. Of the four pulses
  // below, the first raises "some" and the third "none"; the second and fourth find the same state
  // as before and raise nothing.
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
  // The registry is searched by text, and the entry points are registered with a capital letter,
  // unlike the C++ methods pulse() and setRange(). A rename in code alone would not show up here.
  const TypeInfo* t = Registry::instance().find("VolumeSensor");
  ASSERT_TRUE(t);
  EXPECT_TRUE(t->findField("sensorRange"));
  EXPECT_FALSE(t->findEntries("Pulse").empty());
  EXPECT_FALSE(t->findEntries("SetRange").empty());
}

// Ways an object gets moved; the sensor must see it where it went once the physics world has
// it there (after the next step, or at once after syncTransforms).
struct MoveCase {
  const char* name;
  bool body;      // the collider belongs to a body; else it is static geometry
  bool byParent;  // what is moved is a parent without a collider of its own
  bool sync;      // syncTransforms instead of a step
};

const MoveCase kMoveCases[] = {
    {"body_after_a_step", true, false, false},
    {"body_after_sync", true, false, true},
    {"body_carried_by_its_parent", true, true, false},
    {"geometry_after_a_step", false, false, false},
    {"geometry_after_sync", false, false, true},
    {"geometry_carried_by_its_parent", false, true, false},
    {"geometry_carried_by_its_parent_after_sync", false, true, true},
};

class SensorMoveTest : public VolumeSensorTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(SensorMoveTest, sees_a_moved_object_where_it_went) {
  const MoveCase& c = GetParam();
  SceneObject& cart = world.createObject("Cart");
  // Starts 20 m off, out of range. The first move brings it to (3, 0, 2), about 3.6 m away, and
  // the second to z 42, out again.
  SceneObject& kid = target("Kid", {0, 0, 20});
  if (c.byParent) kid.transform().setParent(&cart.transform());
  if (c.body) kid.addComponent<Rigidbody>().useGravity = false;
  // Moves are added to the current position, so the same offsets work whether the cart at the
  // origin is moved or the kid itself.
  Transform& mover = c.byParent ? cart.transform() : kid.transform();
  // Each case uses only one of the two ways to bring moved transforms into the physics world, so
  // neither can hide a failure of the other.
  auto settle = [&] {
    if (c.sync)
      world.need<PhysicsWorld>().syncTransforms();
    else
      world.step(0.02f);
  };
  settle();
  sensor.pulse();
  EXPECT_TRUE(seen().empty());
  mover.setPosition(mover.position() + Vec3{3, 0, -18});  // the kid comes to (3, 0, 2)
  settle();
  sensor.pulse();
  EXPECT_EQ(seen(), Names{"Kid"});
  // Checks that the place just left is forgotten, not merely that the new place is known.
  mover.setPosition(mover.position() + Vec3{0, 0, 40});
  settle();
  sensor.pulse();
  EXPECT_TRUE(seen().empty());
}

INSTANTIATE_TEST_SUITE_P(Moves, SensorMoveTest, ::testing::ValuesIn(kMoveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What a pulse reads afresh each time, changed between two pulses of a sensor looking for
// "Musuh" on layer 8. The kid's box faces the sensor 6.35 m away.
struct ChangeCase {
  const char* name;
  const char* tag;
  int layer;
  float range;
  // Applied to the kid between the two pulses with no step in between, so the sensor cannot rely
  // on a frame passing to notice it.
  std::function<void(SceneObject&)> change;
  // Whether the kid is listed by the first and by the second pulse.
  bool before, after;
};

// With the face at 6.35, a range of 6.5 reaches the kid and leaves the tag, layer or enabled state
// to decide. The last row uses 5 instead: a 5 m box brings the face to 6.6 - 2.5 = 4.1, within
// reach.
const ChangeCase kChangeCases[] = {
    {"tag_changed_to_untagged", "Musuh", 8, 6.5f, [](SceneObject& o) { o.setTag("Untagged"); }, true, false},
    {"tag_changed_to_a_listed_one", "Untagged", 8, 6.5f, [](SceneObject& o) { o.setTag("Musuh"); }, false, true},
    {"layer_moved_out_of_the_mask", "Musuh", 8, 6.5f, [](SceneObject& o) { o.setLayer(3); }, true, false},
    {"layer_moved_into_the_mask", "Musuh", 3, 6.5f, [](SceneObject& o) { o.setLayer(8); }, false, true},
    {"deactivated", "Musuh", 8, 6.5f, [](SceneObject& o) { o.setActive(false); }, true, false},
    {"collider_disabled", "Musuh", 8, 6.5f,
     [](SceneObject& o) { o.getComponent<BoxCollider>()->setEnabled(false); }, true, false},
    {"collider_grown_to_reach_the_sensor", "Musuh", 8, 5,
     [](SceneObject& o) { o.getComponent<BoxCollider>()->setSize({5, 5, 5}); }, false, true},
};

class SensorChangeTest : public VolumeSensorTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(SensorChangeTest, reads_the_change_at_the_next_pulse) {
  const ChangeCase& c = GetParam();
  sensor.detectTags = {"Musuh"};
  sensor.detectionLayers = 1 << 8;
  SceneObject& kid = target("Kid", {0, 0, 6.6f}, c.tag, c.layer);
  sensor.setRange(c.range);
  sensor.pulse();
  EXPECT_EQ(!seen().empty(), c.before);
  c.change(kid);
  sensor.pulse();
  EXPECT_EQ(!seen().empty(), c.after);
  EXPECT_EQ(sensor.isDetected(kid), c.after);
}

INSTANTIATE_TEST_SUITE_P(Changes, SensorChangeTest, ::testing::ValuesIn(kChangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VolumeSensorTest, a_destroyed_object_is_never_listed_again) {
  SceneObject& kid = target("Kid", {0, 0, 2});
  kid.addComponent<Rigidbody>().useGravity = false;
  sensor.pulse();
  EXPECT_EQ(seen(), Names{"Kid"});
  // Destruction takes effect in two stages, and the list must stay empty in both: now, while the
  // object is only marked, and after the step that frees it.
  world.destroy(kid);
  sensor.pulse();  // the same frame: still in the scene, but on its way out
  EXPECT_TRUE(sensor.detections().empty());
  world.step(0.02f);  // now freed
  sensor.pulse();
  EXPECT_TRUE(sensor.detections().empty());
  // Stands exactly where the destroyed object stood, so a leftover entry for the old one would
  // show up as a wrong or extra name.
  target("Next", {0, 0, 2});
  sensor.pulse();
  EXPECT_EQ(seen(), Names{"Next"});
}

TEST_F(VolumeSensorTest, a_large_object_counts_by_its_collider_not_its_centre) {
  sensor.setRange(2);
  // A floor whose centre is 31 m away but whose edge is 1 m from the sensor.
  target("Floor", {31, -0.5f, 0}, "Musuh", 0, 60);
  // Two long walls turned 45 degrees: one passes 14 m away though its bounds cover the sensor,
  // the other passes within range.
  SceneObject& far = target("FarWall", {10, 0, 10});
  far.getComponent<BoxCollider>()->setSize({40, 2, 0.5f});
  far.transform().setRotation(Quat::euler(0, 45, 0));
  // The centre is about 1.98 m away and half the thickness is 0.25, so the face passes at about
  // 1.73 m, inside the range of 2. Floor is closer by its edge at 1 m but is listed second,
  // because its centre is 31 m away.
  SceneObject& near = target("NearWall", {-1.4f, 0, -1.4f});
  near.getComponent<BoxCollider>()->setSize({40, 2, 0.5f});
  near.transform().setRotation(Quat::euler(0, 45, 0));
  world.step(0.02f);  // turned geometry takes its turn at the step
  sensor.pulse();
  EXPECT_EQ(seen(), (Names{"NearWall", "Floor"}));
}

// A crowd walking about, some walkers with a sensor on an eye above them holding a hand (a
// sphere of the walker's body); every frame each sensor's list must be what the geometry
// says, nearest first, without its own hand.
TEST_F(VolumeSensorTest, sensors_in_a_walking_crowd_list_what_the_geometry_says_every_frame) {
  // A fixed seed gives the same crowd on each run of a build, so a failure can be repeated. Adding
  // or moving a draw changes all the values that come after it.
  std::mt19937 rng(5);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  struct Walker {
    Rigidbody* body;
    VolumeSensor* sensor;
    float radius;
  };
  std::vector<Walker> walkers;
  // Raw pointers are enough here because nothing is destroyed during the test.
  std::vector<std::pair<SceneObject*, float>> spheres;  // every collider's object and its radius
  for (int i = 0; i < 40; ++i) {
    SceneObject& o = world.createObject("Walker" + std::to_string(i));
    o.transform().setPosition({uniform(-10, 10), 0, uniform(-10, 10)});
    const float r = uniform(0.2f, 0.6f);
    o.addComponent<SphereCollider>().radius = r;
    o.getComponent<SphereCollider>()->refresh();
    auto& rb = o.addComponent<Rigidbody>();
    rb.useGravity = false;
    rb.setVelocity({uniform(-3, 3), 0, uniform(-3, 3)});
    spheres.push_back({&o, r});
    VolumeSensor* vs = nullptr;
    // Every fourth walker, ten of the forty, gets an eye and a hand, which makes fifty spheres in
    // all.
    if (i % 4 == 0) {
      SceneObject& eye = world.createObject("Eye", &o.transform());
      eye.transform().setLocalPosition({0, 1, 0});
      SceneObject& hand = world.createObject("Hand", &eye.transform());
      hand.addComponent<SphereCollider>().setRadius(0.3f);
      spheres.push_back({&hand, 0.3f});
      vs = &eye.addComponent<VolumeSensor>();
      vs->sensorRange = uniform(2, 10);
    }
    walkers.push_back({&rb, vs, r});
  }
  int lists = 0, entries = 0;
  for (int frame = 0; frame < 60; ++frame) {
    world.step(0.02f);  // the sensors pulse in this frame's update, after the step
    for (const Walker& w : walkers) {
      if (!w.sensor) continue;
      const Vec3 eye = w.sensor->transform().position();
      const float range = w.sensor->range();
      // The distance comes first in the pair so that sorting puts the nearest first.
      std::vector<std::pair<float, SceneObject*>> expected;
      bool borderline = false;
      for (auto [o, r] : spheres) {
        // Only what hangs below the eye is left out. The walker carrying the eye is its parent and
        // is expected in the list: its centre is 1 m below, and the range is at least 2.
        if (o->transform().isChildOf(w.sensor->transform())) continue;  // its own hand
        const float d = (o->transform().position() - eye).length();
        // Within a millimetre of the limit, rounding may put a sphere on either side, so this
        // sensor is not compared in this frame.
        if (std::fabs(d - r - range) < 1e-3f) borderline = true;
        // A sphere overlaps the range when its near side reaches it: at distance 5.4 with radius
        // 0.5 the near side is at 4.9, inside a range of 5.
        if (d - r <= range) expected.push_back({d, o});
      }
      if (borderline) continue;
      std::sort(expected.begin(), expected.end());
      std::vector<SceneObject*> want;
      for (auto& e : expected) want.push_back(e.second);
      ASSERT_EQ(w.sensor->detectedObjects(), want) << "frame " << frame;
      ++lists;
      entries += int(want.size());
    }
  }
  // Ten sensors over 60 frames give at most 600 comparisons. These floors make sure that skipped
  // borderline frames or near-empty lists have not left the test with little to check.
  EXPECT_GT(lists, 500);
  EXPECT_GT(entries, 2000);
}

}  // namespace
