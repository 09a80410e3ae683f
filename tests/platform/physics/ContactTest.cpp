/*
 * Checks which contact calls components receive from the physics world, in what order, how often
 * per step and with what contents. Tests place objects, run physics steps and then read the calls
 * that ContactLog components recorded as "kind:other object". A log's reaction runs test code
 * inside a call, which is how objects are destroyed, switched off or replaced along with their
 * scene in the middle of a dispatch. Which side of a pair hears first is left open, so those tests
 * give both sides the same reaction or accept either order.
 */
#include <stdexcept>

#include "PhysicsFixture.h"
#include "platform/core/Log.h"

using namespace hantu;
using namespace hantu::testing;

namespace {

using Calls = std::vector<std::string>;

// A static trigger volume and a ball that is moved in and out of it by writing its transform.
class TriggerTest : public PhysicsTest {
 protected:
  // The members initialise from top to bottom, and each log needs the object declared above it.
  // The volume reaches from -1 to 1 on each axis, so the ball at x = 10 starts well outside.
  SceneObject& volume = box("Volume", {0, 0, 0}, {2, 2, 2}, true);
  ContactLog& volumeLog = volume.addComponent<ContactLog>();
  Rigidbody& body = ball("Ball", {10, 0, 0});
  ContactLog& ballLog = body.object().addComponent<ContactLog>();

  // Only the transform is written. Nothing is reported until the next physics step, so a test can
  // still change things between the move and the call.
  void moveIn() { body.transform().setPosition({0.5f, 0, 0}); }
  void moveOut() { body.transform().setPosition({10, 0, 0}); }
};

TEST_F(TriggerTest, entry_stay_and_exit_arrive_in_order_once_per_physics_step) {
  steps(1);
  EXPECT_TRUE(volumeLog.calls.empty());
  moveIn();
  steps(1);
  EXPECT_EQ(volumeLog.calls, Calls{"trigger enter:Ball"});
  EXPECT_EQ(ballLog.calls, Calls{"trigger enter:Volume"});
  // The step that reports the entry reports no stay, so two more steps give exactly two stays.
  steps(2);
  EXPECT_EQ(volumeLog.calls, (Calls{"trigger enter:Ball", "trigger stay:Ball", "trigger stay:Ball"}));
  moveOut();
  // The second step shows that the exit is reported once and that no stay follows it.
  steps(2);
  EXPECT_EQ(volumeLog.calls,
            (Calls{"trigger enter:Ball", "trigger stay:Ball", "trigger stay:Ball", "trigger exit:Ball"}));
  EXPECT_EQ(ballLog.calls.back(), "trigger exit:Volume");
}

TEST_F(TriggerTest, stay_follows_physics_steps_not_frames) {
  moveIn();
  steps(1);
  volumeLog.calls.clear();
  world.step(3 * kStep);  // one frame, three physics steps
  EXPECT_EQ(volumeLog.count("trigger stay"), 3);
  // Half a step is too little time to run the physics, so the count must not move even though a
  // frame has passed.
  world.step(kStep / 2);  // a frame with no physics step
  EXPECT_EQ(volumeLog.count("trigger stay"), 3);
}

TEST_F(TriggerTest, deactivated_object_gets_no_exit_and_returns_with_a_fresh_entry) {
  moveIn();
  steps(2);
  body.object().setActive(false);
  steps(3);
  // The three steps while the ball was off add nothing: no stay, and no exit either. The contact
  // is simply forgotten, which is why switching the ball back on counts as a new entry.
  EXPECT_EQ(volumeLog.calls, (Calls{"trigger enter:Ball", "trigger stay:Ball"}));
  EXPECT_EQ(ballLog.calls, (Calls{"trigger enter:Volume", "trigger stay:Volume"}));
  body.object().setActive(true);
  steps(1);
  EXPECT_EQ(volumeLog.calls.back(), "trigger enter:Ball");
  EXPECT_EQ(volumeLog.count("trigger exit"), 0);
}

TEST_F(TriggerTest, disabled_receiver_component_is_skipped_but_the_others_hear) {
  // Sits on the same object as the enabled log, so the skipping has to be decided for each
  // component and not for the whole object.
  ContactLog& second = volume.addComponent<ContactLog>();
  second.setEnabled(false);
  moveIn();
  steps(1);
  EXPECT_TRUE(second.calls.empty());
  EXPECT_EQ(volumeLog.calls, Calls{"trigger enter:Ball"});
}

TEST_F(TriggerTest, hook_that_destroys_an_object_ends_every_call_about_it) {
  // The ball meets two volumes in one step; whoever hears first destroys the ball, so exactly
  // one call is made: neither the other side, nor the other pair, nor later steps hear more.
  // The ball's log dies with it, so the calls are kept here.
  Calls heard;
  auto destroyBall = [&](const std::string& kind, Collider& other) {
    // The name is recorded before the destruction, because when a volume is the receiver, `other`
    // is the ball's own collider.
    heard.push_back(kind + ":" + other.object().name());
    world.destroy(body.object());
  };
  SceneObject& second = box("Second", {0.5f, 0, 0}, {1, 1, 1}, true);
  ContactLog& secondLog = second.addComponent<ContactLog>();
  volumeLog.reaction = destroyBall;
  ballLog.reaction = destroyBall;
  secondLog.reaction = destroyBall;
  moveIn();
  // One frame of three steps, so the silence must also hold for the later steps of the frame in
  // which the ball was destroyed.
  world.step(3 * kStep);
  EXPECT_EQ(heard.size(), 1u);
  // Searching backwards from position 0 can only match at the start, so this tests for a prefix.
  // The name after it is left open because either side may be the first to hear.
  EXPECT_EQ(heard.at(0).rfind("trigger enter:", 0), 0u);
  steps(3);
  EXPECT_EQ(heard.size(), 1u);
}

TEST_F(TriggerTest, hook_that_deactivates_its_own_object_stops_the_next_component) {
  volumeLog.reaction = [&](const std::string&, Collider&) { volume.setActive(false); };
  // Added after the fixture's log, so it is the one still waiting when the first log switches the
  // object off.
  ContactLog& second = volume.addComponent<ContactLog>();
  moveIn();
  steps(1);
  EXPECT_EQ(volumeLog.calls.size(), 1u);
  EXPECT_TRUE(second.calls.empty());
  // The ball may have heard its entry before the volume was switched off or not at all; both are
  // accepted. What matters is that the count taken next does not grow afterwards.
  EXPECT_TRUE(ballLog.calls.empty() || ballLog.calls.size() == 1u);
  size_t ballCalls = ballLog.calls.size();
  steps(2);
  EXPECT_EQ(ballLog.calls.size(), ballCalls);
}

TEST_F(TriggerTest, exception_in_one_hook_is_logged_and_the_rest_still_run) {
  class Thrower : public Component {
   public:
    void onTriggerEnter(Collider&) override { throw std::runtime_error("boom"); }
  };
  SceneObject& fresh = world.createObject("Volume2");
  fresh.transform().setPosition({20, 0, 0});
  // Added before the log, so that the throw comes first and the log shows whether the dispatch
  // carried on.
  fresh.addComponent<Thrower>();
  auto& c = fresh.addComponent<BoxCollider>();
  c.isTrigger = true;
  c.refresh();
  ContactLog& after = fresh.addComponent<ContactLog>();
  LogCapture log;
  // At x = 20 the ball is clear of the fixture's volume at the origin, so only the new volume can
  // appear in its log.
  body.transform().setPosition({20, 0, 0});
  steps(1);
  EXPECT_TRUE(log.contains("boom"));
  EXPECT_TRUE(log.contains("trigger hook"));
  EXPECT_EQ(after.calls, Calls{"trigger enter:Ball"});
  EXPECT_EQ(ballLog.calls, Calls{"trigger enter:Volume2"});
}

TEST_F(TriggerTest, static_trigger_ignores_static_colliders) {
  // The wall overlaps the volume, but neither has a Rigidbody. Without a body on at least one side
  // no call is expected.
  SceneObject& wall = box("Wall", {0.5f, 0, 0});
  ContactLog& wallLog = wall.addComponent<ContactLog>();
  steps(2);
  EXPECT_TRUE(wallLog.calls.empty());
  EXPECT_TRUE(volumeLog.calls.empty());
}

TEST_F(TriggerTest, other_collider_tag_is_read_when_the_call_is_made) {
  std::vector<std::string> tags;
  volumeLog.reaction = [&](const std::string&, Collider& other) { tags.push_back(other.object().tag()); };
  moveIn();
  // Set after the move but before the step: the entry must see "Player", and the stay one step
  // later must see "Untagged". A tag stored when the contact began would give the same value
  // twice.
  body.object().setTag("Player");
  steps(1);
  body.object().setTag("Untagged");
  steps(1);
  EXPECT_EQ(tags, (std::vector<std::string>{"Player", "Untagged"}));
}

TEST_F(PhysicsTest, trigger_on_a_child_reaches_the_child_but_not_the_body_on_its_parent) {
  SceneObject& kid = world.createObject("Kid");
  kid.transform().setPosition({0, 0, 0});
  auto& rb = kid.addComponent<Rigidbody>();
  rb.useGravity = false;
  ContactLog& kidLog = kid.addComponent<ContactLog>();
  SceneObject& hitBox = world.createObject("HitBox", &kid.transform());
  hitBox.transform().setLocalPosition({0, 0, 1});
  auto& t = hitBox.addComponent<SphereCollider>();
  t.isTrigger = true;
  t.refresh();
  ContactLog& hitLog = hitBox.addComponent<ContactLog>();
  // The child's collider still counts the parent's body as its own, although the calls go to the
  // child alone.
  EXPECT_EQ(t.attachedRigidbody(), &rb);

  // The stone spans z = 1.0 to 1.4, so it reaches the centre of the trigger at z = 1 but stays
  // clear of the parent's origin.
  SceneObject& stone = box("Stone", {0, 0, 1.2f}, {0.4f, 0.4f, 0.4f});
  ContactLog& stoneLog = stone.addComponent<ContactLog>();
  steps(1);
  EXPECT_EQ(hitLog.calls, Calls{"trigger enter:Stone"});
  EXPECT_TRUE(kidLog.calls.empty()) << "a volume on a child is its own, not the body's";
  EXPECT_EQ(stoneLog.calls, Calls{"trigger enter:HitBox"});
  // The trigger follows the body when the body moves.
  kid.transform().setPosition({0, 0, 10});
  // The child keeps its offset, so the trigger is now at z = 11, far from the stone.
  steps(1);
  EXPECT_EQ(hitLog.calls.back(), "trigger exit:Stone");
}

TEST_F(PhysicsTest, landing_contact_normal_points_up_and_wall_contact_sideways) {
  SceneObject& floor = ground();
  floor.setTag("Tanah");
  ContactLog& floorLog = floor.addComponent<ContactLog>();
  SceneObject& wall = box("Wall", {5, 1, 0}, {1, 4, 4});
  ContactLog& wallLog = wall.addComponent<ContactLog>();

  Rigidbody& player = ball("Player", {0, 1, 0}, 0.5f, true);
  // Without rotation the ball cannot roll, so it stays where it lands until the loop below drives
  // it.
  player.freezeRotationX = player.freezeRotationY = player.freezeRotationZ = true;
  ContactLog& playerLog = player.object().addComponent<ContactLog>();
  steps(40);
  ASSERT_EQ(playerLog.count("collision enter"), 1);
  const Collision& landing = playerLog.collisions.at(0);
  EXPECT_EQ(&landing.otherObject(), &floor);
  // The floor has no body, so there is none to report. The floor's own record of the same landing
  // does name the player's body.
  EXPECT_EQ(landing.rigidbody, nullptr);
  ASSERT_FALSE(landing.contacts.empty());
  // Each side gets the normal that points toward itself: up for the player, down for the floor.
  EXPECT_GT(dot(landing.contacts[0].normal, Vec3::up()), 0.5f);
  EXPECT_LT(landing.relativeVelocity.y, 0) << "the player was falling onto a still floor";
  EXPECT_GT(playerLog.count("collision stay"), 0);
  ASSERT_EQ(floorLog.collisions.size(), 1u);
  EXPECT_LT(dot(floorLog.collisions[0].contacts.at(0).normal, Vec3::up()), -0.5f) << "toward the floor";
  EXPECT_EQ(floorLog.collisions[0].rigidbody, &player);

  // Run into the wall along +x.
  for (int i = 0; i < 60 && wallLog.collisions.empty(); ++i) {
    // The vertical speed is carried over so that gravity and the floor's support keep working. At
    // 4 m/s and 0.02 s a step the player gains 0.08 m each time, and the wall's face at x = 4.5 is
    // met when the centre reaches x = 4, after about 50 of the 60 steps allowed.
    player.setVelocity({4, player.velocity().y, 0});
    steps(1);
  }
  // Only entries add to this list: the stays counted above left it at one, so the wall is the
  // second.
  ASSERT_EQ(playerLog.collisions.size(), 2u);
  const Collision& hit = playerLog.collisions[1];
  EXPECT_EQ(&hit.otherObject(), &wall);
  Vec3 n = hit.contacts.at(0).normal;
  EXPECT_LT(dot(n, Vec3::up()), 0.5f);
  EXPECT_LT(n.x, -0.9f) << "the wall pushes the player back toward -x";
}

TEST_F(PhysicsTest, bodies_that_separate_get_collision_exit) {
  ground();
  Rigidbody& rb = ball("Ball", {0, 0.3f, 0}, 0.25f, true);
  ContactLog& log = rb.object().addComponent<ContactLog>();
  steps(20);
  ASSERT_EQ(log.count("collision enter"), 1);
  // At 8 m/s upward the ball is still rising after the ten steps below, so it cannot land again
  // and add a second contact.
  rb.setVelocity({0, 8, 0});
  steps(10);
  EXPECT_EQ(log.count("collision exit"), 1);
  EXPECT_EQ(log.calls.back().rfind("collision", 0), 0u);
}

// One pair of layers and what should come of it. The floor and the trigger zone share
// `groundLayer`, so a single case covers both collisions and triggers.
struct LayerCase {
  const char* name;
  int bodyLayer;
  int groundLayer;
  bool switchedOff;  // ignoreLayerCollision(bodyLayer, groundLayer)
  bool lands;
};

// The last row keeps the switch off for layers 2 and 0, to show that a body on layer 2 still lands
// on an ordinary floor.
const LayerCase kLayerCases[] = {
    {"same_default_layer", 0, 0, false, true},
    {"layer2_with_itself_switched_off", 2, 2, true, false},
    {"switched_off_pair_of_two_layers", 3, 9, true, false},
    {"other_pairs_unaffected", 2, 0, false, true},
};

class LayerMatrixTest : public PhysicsTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(LayerMatrixTest, switched_off_layer_pairs_neither_collide_nor_trigger) {
  const LayerCase& c = GetParam();
  if (c.switchedOff) physics().ignoreLayerCollision(c.bodyLayer, c.groundLayer, true);
  SceneObject& floor = ground();
  floor.setLayer(c.groundLayer);
  // The collider was created while the object was on its first layer. The refresh makes it take up
  // the new one, and the same goes for the zone and the ball.
  floor.getComponent<BoxCollider>()->refresh();
  SceneObject& zone = box("Zone", {0, 1, 0}, {2, 1, 2}, true);
  zone.setLayer(c.groundLayer);
  zone.getComponent<BoxCollider>()->refresh();
  ContactLog& zoneLog = zone.addComponent<ContactLog>();
  Rigidbody& rb = ball("Ball", {0, 2, 0}, 0.25f, true);
  rb.object().setLayer(c.bodyLayer);
  rb.object().getComponent<SphereCollider>()->refresh();
  steps(60);
  if (c.lands) {
    // Resting on a floor at y = 0, the centre is one radius up. On the way down from y = 2 the
    // ball passes through the zone between 0.5 and 1.5, hence the single entry.
    EXPECT_NEAR(rb.transform().position().y, 0.25f, 0.03f);
    EXPECT_EQ(zoneLog.count("trigger enter"), 1);
  } else {
    EXPECT_LT(rb.transform().position().y, -1);
    EXPECT_EQ(zoneLog.count("trigger enter"), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Pairs, LayerMatrixTest, ::testing::ValuesIn(kLayerCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, switching_a_layer_pair_off_while_touching_ends_the_contact) {
  ground();
  Rigidbody& rb = ball("Ball", {0, 0.3f, 0}, 0.25f, true);
  ContactLog& log = rb.object().addComponent<ContactLog>();
  steps(20);
  ASSERT_EQ(log.count("collision enter"), 1);
  // Both objects are on layer 0, so the layer is switched off against itself. The contact already
  // under way must end with an exit, and the ball then drops through the floor.
  physics().ignoreLayerCollision(0, 0, true);
  EXPECT_FALSE(physics().layersCollide(0, 0));
  steps(30);
  EXPECT_EQ(log.count("collision exit"), 1);
  EXPECT_LT(rb.transform().position().y, 0);
}

// Colliders already in place take up the new rules: a ball over a floor whose layers were
// switched apart lands once they are switched back on.
TEST_F(PhysicsTest, switching_a_layer_pair_back_on_applies_to_colliders_already_in_place) {
  physics().ignoreLayerCollision(0, 0, true);
  ground();
  SceneObject& zone = box("Zone", {0, 1, 0}, {2, 1, 2}, true);
  ContactLog& zoneLog = zone.addComponent<ContactLog>();
  Rigidbody& rb = ball("Ball", {0, 2, 0}, 0.25f, true);
  // One step under the old rule puts the colliders in place first. The ball's lowest point is
  // still near 1.75, above the zone's top at 1.5, so the entry can only come after the switch.
  steps(1);
  physics().ignoreLayerCollision(0, 0, false);
  steps(60);
  EXPECT_NEAR(rb.transform().position().y, 0.25f, 0.03f);
  EXPECT_EQ(zoneLog.count("trigger enter"), 1);
}

TEST_F(PhysicsTest, compound_body_reports_which_child_collider_touched) {
  ground();
  SceneObject& root = world.createObject("Cart");
  root.transform().setPosition({0, 1, 0});
  SceneObject& left = world.createObject("Left", &root.transform());
  left.transform().setLocalPosition({-1, 0, 0});
  left.addComponent<BoxCollider>();
  SceneObject& right = world.createObject("Right", &root.transform());
  // Raised by 0.8, so this box stays clear of the ground once the left one has landed.
  right.transform().setLocalPosition({1, 0.8f, 0});
  right.addComponent<BoxCollider>();
  auto& rb = root.addComponent<Rigidbody>();
  // The cart lands on its left box alone. If it could turn, it would tip over and bring the right
  // box down as well.
  rb.freezeRotationX = rb.freezeRotationY = rb.freezeRotationZ = true;
  ContactLog& leftLog = left.addComponent<ContactLog>();
  ContactLog& rightLog = right.addComponent<ContactLog>();
  ContactLog& rootLog = root.addComponent<ContactLog>();
  steps(60);
  EXPECT_EQ(leftLog.count("collision enter"), 1);
  EXPECT_EQ(rightLog.count("collision enter"), 0) << "the raised right box never touches the ground";
  // Collisions of a child's collider are also heard on the body's object, unlike the triggers of a
  // child, which stay with the child.
  EXPECT_EQ(rootLog.count("collision enter"), 1);
  ASSERT_FALSE(leftLog.collisions.empty());
  EXPECT_EQ(leftLog.collisions[0].contacts.at(0).thisCollider, left.getComponent<BoxCollider>());
}

TEST_F(PhysicsTest, no_pair_is_reported_twice_in_one_step) {
  ground();
  Rigidbody& rb = ball("Ball", {0, 0.26f, 0}, 0.25f, true);
  ContactLog& log = rb.object().addComponent<ContactLog>();
  for (int i = 0; i < 30; ++i) {
    size_t before = log.calls.size();
    steps(1);
    // A step may bring an entry or a stay, but not both and not the same one twice. The calls are
    // counted as a difference so that a single bad step is named.
    EXPECT_LE(log.calls.size() - before, 1u) << "step " << i;
  }
}

}  // namespace

namespace registered {

// Registered types tell the physics world whether they listen; these must be heard.
class Hazard : public hantu::Component {
 public:
  int entered = 0;
  void onTriggerEnter(hantu::Collider&) override { ++entered; }
};
// Declares no hook itself, so a check of only the class's own members would wrongly mark it as not
// listening.
class SpikyHazard : public Hazard {};  // inherits the hook
class Scenery : public hantu::Component {};

HANTU_COMPONENT(Hazard) {}
HANTU_COMPONENT(SpikyHazard) {}
HANTU_COMPONENT(Scenery) {}

TEST_F(PhysicsTest, registered_components_with_contact_hooks_are_called_and_others_skipped) {
  // The flag is worked out at registration. If it were missing, the physics world could skip the
  // component and its hook would stay silent with no error.
  EXPECT_TRUE(Registry::instance().find("Hazard")->hooks & HookContacts);
  EXPECT_TRUE(Registry::instance().find("SpikyHazard")->hooks & HookContacts);
  EXPECT_FALSE(Registry::instance().find("Scenery")->hooks & HookContacts);
  SceneObject& zone = box("Zone", {0, 0, 0}, {2, 2, 2}, true);
  auto& hazard = zone.addComponent<Hazard>();
  auto& spiky = zone.addComponent<SpikyHazard>();
  zone.addComponent<Scenery>();
  // The ball starts inside the zone, so the first step already reports the entry to both sides.
  Rigidbody& rb = ball("Ball", {0, 0, 0});
  auto& ballHazard = rb.object().addComponent<SpikyHazard>();
  steps(1);
  EXPECT_EQ(hazard.entered, 1);
  EXPECT_EQ(spiky.entered, 1);
  EXPECT_EQ(ballHazard.entered, 1);
}

}  // namespace registered

namespace {

TEST_F(TriggerTest, hook_that_replaces_the_scene_mid_dispatch_ends_the_step_safely) {
  // The new scene holds one object without a collider, so a collider count of zero at the end
  // proves that the old ones are gone.
  world.setSceneLoader([](World& w, const std::string&) { w.createObject("Fresh"); });
  SceneObject& second = box("Second", {0.5f, 0, 0}, {1, 1, 1}, true);
  second.addComponent<ContactLog>();
  // Kept in the test and not in a component, because the components go away with the old scene.
  int calls = 0;
  volumeLog.reaction = [&](const std::string&, Collider&) {
    ++calls;
    world.loadSceneNow("Next");
  };
  // Either side may be called first, and whichever it is must replace the scene.
  ballLog.reaction = volumeLog.reaction;
  moveIn();
  // The frame has a second step to run after the replacement, and the second volume's pair may
  // still be waiting in the first. Neither may lead to another call.
  world.step(2 * kStep);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(world.findObject("Fresh"));
  EXPECT_EQ(physics().colliderCount(), 0u);
}

}  // namespace

namespace {

TEST_F(PhysicsTest, launched_projectile_enters_an_enemy_trigger_on_a_child_of_its_body) {
  // The enemy: a kinematic body on the root, its hit volume and what listens to it on a child.
  SceneObject& enemy = world.createObject("Kid");
  enemy.transform().setPosition({0, 1, 6});
  enemy.addComponent<Rigidbody>().isKinematic = true;
  SceneObject& hitVolume = world.createObject("HitVolume", &enemy.transform());
  hitVolume.addComponent<CapsuleCollider>().setTrigger(true);
  ContactLog& enemyLog = hitVolume.addComponent<ContactLog>();
  std::string tagSeen;
  enemyLog.reaction = [&](const std::string& kind, Collider& other) {
    // The reaction also runs for stays and exits, so the tag is taken from the entry only.
    if (kind == "trigger enter") tagSeen = other.object().tag();
  };
  // The projectile: a body whose only collider is a trigger, pushed once by a continuous force.
  SceneObject& spit = world.createObject("Ludah");
  spit.setTag("Ludah");
  spit.transform().setPosition({0, 1, 0});
  spit.addComponent<SphereCollider>().setTrigger(true);
  auto& rb = spit.addComponent<Rigidbody>();
  rb.useGravity = false;
  // The force acts for one step: 500 * 0.02 s on a mass of 1 gives the 10 m/s checked below.
  rb.addForce(spit.transform().forward() * 500);
  steps(1);
  EXPECT_NEAR(rb.velocity().z, 10, 1e-3f);
  // At 10 m/s the projectile covers 0.2 m a step, so 31 steps take it to about z = 6.2, just past
  // the enemy's centre at z = 6.
  steps(30);
  EXPECT_EQ(enemyLog.count("trigger enter"), 1);
  EXPECT_EQ(tagSeen, "Ludah");
  EXPECT_GT(spit.transform().position().z, 6) << "triggers do not stop it";
}

}  // namespace
