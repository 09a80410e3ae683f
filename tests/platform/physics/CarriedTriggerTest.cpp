// Trigger volumes carried by a moving body on child objects: the player's startle sphere and
// the volumes of skill effects. Each is a trigger of its own: it follows the body (and its own
// object, when that moves on the body), the other side sees the child's object and tag, and
// the body's object hears nothing of it.
#include <algorithm>

#include "PhysicsFixture.h"

using namespace hantu;
using namespace hantu::testing;

namespace {

using Calls = std::vector<std::string>;

long heard(const ContactLog& log, const std::string& call) { return std::count(log.calls.begin(), log.calls.end(), call); }

// Remembers the tag of every object that entered, as "name/tag".
class TagLog : public Component {
 public:
  Calls entered;
  Calls exited;
  void onTriggerEnter(Collider& o) override { entered.push_back(o.object().name() + "/" + o.object().tag()); }
  void onTriggerExit(Collider& o) override { exited.push_back(o.object().name() + "/" + o.object().tag()); }
};

// A walking player: a dynamic upright capsule on the ground, carrying a 2.5 m "Kaget" sphere on
// a child and a skill effect's box on a child of its model.
class CarriedTriggerTest : public PhysicsTest {
 protected:
  SceneObject& floor = ground();
  SceneObject& player = makePlayer();
  Rigidbody& body = *player.getComponent<Rigidbody>();
  ContactLog& playerLog = player.addComponent<ContactLog>();
  SceneObject& kaget = *findChild("Kaget");
  SceneObject& effect = *findChild("Model/Kentut");
  ContactLog& kagetLog = kaget.addComponent<ContactLog>();

  SceneObject* findChild(const std::string& path) {
    Transform* t = player.transform().find(path);
    return t ? &t->object() : nullptr;
  }

  SceneObject& makePlayer() {
    SceneObject& p = world.createObject("Player");
    p.setTag("Player");
    p.transform().setPosition({0, 1, 0});
    auto& capsule = p.addComponent<CapsuleCollider>();
    capsule.radius = 0.4f;
    capsule.height = 2;
    capsule.refresh();
    auto& rb = p.addComponent<Rigidbody>();
    rb.freezeRotationX = rb.freezeRotationY = rb.freezeRotationZ = true;
    SceneObject& k = world.createObject("Kaget", &p.transform());
    k.setTag("Kaget");
    auto& sphere = k.addComponent<SphereCollider>();
    sphere.radius = 2.5f;
    sphere.isTrigger = true;
    sphere.refresh();
    SceneObject& model = world.createObject("Model", &p.transform());
    SceneObject& effect = world.createObject("Kentut", &model.transform());
    effect.setTag("Kentut");
    effect.transform().setLocalPosition({0, 0, -1.5f});
    auto& cloud = effect.addComponent<BoxCollider>();
    cloud.size = {1, 1, 1};
    cloud.isTrigger = true;
    cloud.refresh();
    return p;
  }

  // A child standing still: a kinematic body with a capsule and its trigger volume.
  SceneObject& kid(const std::string& name, Vec3 at) {
    SceneObject& k = world.createObject(name);
    k.transform().setPosition(at);
    auto& capsule = k.addComponent<CapsuleCollider>();
    capsule.radius = 0.3f;
    capsule.height = 1.2f;
    capsule.refresh();
    auto& volume = k.addComponent<BoxCollider>();
    volume.size = {0.8f, 1.2f, 0.8f};
    volume.isTrigger = true;
    volume.refresh();
    k.addComponent<Rigidbody>().isKinematic = true;
    return k;
  }

  // Walks along +z at `speed` for `n` steps, the way the player's controller drives the body.
  void walk(float speed, int n) {
    for (int i = 0; i < n; ++i) {
      body.setVelocity({0, body.velocity().y, speed});
      steps(1);
    }
  }
};

TEST_F(CarriedTriggerTest, walking_up_to_a_kid_startles_it_from_the_sphere_before_the_bodies_meet) {
  SceneObject& k = kid("Bocil", {0.75f, 0.65f, 8});  // just beside the path
  TagLog& kidLog = k.addComponent<TagLog>();
  float startledAt = -1;
  for (int i = 0; i < 150 && startledAt < 0; ++i) {
    walk(4, 1);
    if (!kidLog.entered.empty()) startledAt = player.transform().position().z;
  }
  ASSERT_EQ(kidLog.entered.at(0), "Kaget/Kaget") << "the other side sees the child and its own tag";
  // The sphere's edge meets the kid's volume at z = 8 - 0.4 - sqrt(2.5² - 0.35²).
  EXPECT_NEAR(startledAt, 5.12f, 0.1f);
  walk(4, 40);
  EXPECT_NE(std::find(kidLog.entered.begin(), kidLog.entered.end(), "Player/Player"), kidLog.entered.end())
      << "the player's own capsule still meets the kid";
  // Walking on leaves it behind.
  walk(4, 60);
  EXPECT_NE(std::find(kidLog.exited.begin(), kidLog.exited.end(), "Kaget/Kaget"), kidLog.exited.end());
}

TEST_F(CarriedTriggerTest, the_body_hears_nothing_of_what_its_carried_triggers_meet) {
  // A coin two metres beside the path: inside the sphere, never touched by the capsule.
  SceneObject& coin = box("Coin", {2, 1, 4}, {0.3f, 0.3f, 0.3f}, true);
  coin.setTag("Koin");
  kid("Bocil", {-2, 0.65f, 6});
  walk(4, 100);
  EXPECT_GE(heard(kagetLog, "trigger enter:Coin"), 1);
  EXPECT_GE(heard(kagetLog, "trigger enter:Bocil"), 1);
  EXPECT_EQ(heard(playerLog, "trigger enter:Coin"), 0) << "a pickup is not collected from 2.5 m away";
  EXPECT_EQ(heard(playerLog, "trigger enter:Bocil"), 0);
  EXPECT_EQ(heard(playerLog, "trigger enter:Ground"), 0);
  EXPECT_EQ(heard(playerLog, "collision enter:Ground"), 1) << "its own capsule still stands on the ground";
}

TEST_F(CarriedTriggerTest, a_volume_moved_on_the_body_follows_its_own_object) {
  SceneObject& post = box("Post", {0, 1, 1.6f}, {0.4f, 0.4f, 0.4f});
  TagLog& postLog = post.addComponent<TagLog>();
  steps(5);
  EXPECT_EQ(postLog.entered, Calls{"Kaget/Kaget"}) << "the cloud starts behind the player";
  // The model turns about (a flip, or facing the other way): the cloud is now in front.
  findChild("Model")->transform().setLocalEulerAngles({0, 180, 0});
  steps(1);
  EXPECT_EQ(postLog.entered, (Calls{"Kaget/Kaget", "Kentut/Kentut"}));
  findChild("Model")->transform().setLocalEulerAngles({0, 0, 0});
  steps(1);
  EXPECT_EQ(postLog.exited, Calls{"Kentut/Kentut"});
}

TEST_F(CarriedTriggerTest, a_skill_volume_switched_on_later_is_carried_like_the_others) {
  effect.setActive(false);
  SceneObject& post = box("Post", {0, 1, -1.6f}, {0.4f, 0.4f, 0.4f});
  TagLog& postLog = post.addComponent<TagLog>();
  walk(3, 10);
  EXPECT_EQ(postLog.entered, Calls{"Kaget/Kaget"});
  walk(-3, 10);
  effect.setActive(true);
  steps(1);
  EXPECT_EQ(postLog.entered, (Calls{"Kaget/Kaget", "Kentut/Kentut"}));
  walk(4, 50);
  EXPECT_EQ(postLog.exited, (Calls{"Kentut/Kentut", "Kaget/Kaget"}));
}

}  // namespace
