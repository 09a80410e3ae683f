// The third-person rig keeps the player in view: a pillar between them brings the camera in
// front of it at once, and the camera eases back out when the pillar goes.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/FollowCameraRig.h"
#include "platform/render/MeshRenderer.h"
#include "TestSupport.h"

namespace hantu {
namespace {

constexpr float kFrame = 1 / 60.0f;

class CameraObstacleTest : public ::testing::Test {
 protected:
  CameraObstacleTest() {
    SceneObject& c = world.createObject("Main Camera");
    c.setTag("MainCamera");
    camera = &c.addComponent<Camera>();
    player = &world.createObject("Player");
    auto& capsule = player->addComponent<CapsuleCollider>();
    capsule.radius = 0.4f;
    capsule.height = 2;
    capsule.center = {0, 1, 0};
    capsule.refresh();
    auto& rb = player->addComponent<Rigidbody>();
    rb.useGravity = false;
    rig = &world.createObject("KameraTPS").addComponent<FollowCameraRig>();
    rig->target = TransformRef(player);
    rig->targetOffset = {0, 1.7f, 0};
    rig->distance = 6;
    rig->verticalAxis = 0;  // level, looking along +z from z = -6
    rig->avoidObstacles = true;
  }

  SceneObject& pillar(float z, bool trigger = false, int layer = 0) {
    SceneObject& o = world.createObject("Tiang");
    o.setLayer(layer);
    o.transform().setPosition({0, 1.5f, z});
    auto& box = o.addComponent<BoxCollider>();
    box.size = {1, 3, 1};
    box.isTrigger = trigger;
    box.refresh();
    return o;
  }
  void frames(int n) {
    hantu::test::frames(world, n, kFrame);
  }
  float cameraDistance() const { return (camera->transform().position() - rig->pivot()).length(); }
  // Nothing solid but the player between the camera and the look-at point.
  bool playerInView() {
    Vec3 from = camera->transform().position();
    Vec3 to = rig->pivot();
    auto hit = world.need<PhysicsWorld>().raycast(from, to - from, (to - from).length());
    return !hit || hit->object == player;
  }

  World world;
  Camera* camera = nullptr;
  SceneObject* player = nullptr;
  FollowCameraRig* rig = nullptr;
};

TEST_F(CameraObstacleTest, a_pillar_between_brings_the_camera_in_front_of_it_and_it_eases_back_when_clear) {
  frames(2);
  EXPECT_NEAR(cameraDistance(), 6, 1e-3f) << "nothing in the way";
  SceneObject& tiang = pillar(-3);
  frames(1);
  // The pillar's near face is 2.5 behind the look-at point; a sphere of 0.25 stops before it.
  EXPECT_NEAR(cameraDistance(), 2.25f, 0.03f);
  EXPECT_TRUE(playerInView());
  EXPECT_LT(camera->transform().position().z, 0) << "still behind the player";

  tiang.setActive(false);
  frames(1);
  const float first = cameraDistance();
  EXPECT_GT(first, 2.3f);
  EXPECT_LT(first, 3.0f) << "eases out rather than jumping back";
  float last = first;
  for (int i = 0; i < 60; ++i) {
    frames(1);
    EXPECT_GE(cameraDistance(), last - 1e-4f) << "frame " << i;
    last = cameraDistance();
  }
  EXPECT_NEAR(last, 6, 0.01f) << "back out within a second";
}

TEST_F(CameraObstacleTest, the_camera_turning_behind_a_pillar_comes_in_at_once) {
  pillar(3);  // in front of the player: out of the way while the camera looks along +z
  frames(2);
  EXPECT_NEAR(cameraDistance(), 6, 1e-3f);
  rig->setHorizontalAxis(180);  // now the camera is on the pillar's side
  frames(1);
  EXPECT_LT(cameraDistance(), 2.3f);
  EXPECT_TRUE(playerInView());
}

struct PassCase {
  const char* name;
  bool trigger;
  int layer;
};

class NonBlocking : public CameraObstacleTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(NonBlocking, leaves_the_camera_where_it_was) {
  rig->obstacleLayers = ~(1 << 2);  // loot and small props on layer 2 never block
  pillar(-3, GetParam().trigger, GetParam().layer);
  frames(2);
  EXPECT_NEAR(cameraDistance(), 6, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, NonBlocking,
                         ::testing::Values(PassCase{"a_trigger_volume", true, 0}, PassCase{"a_layer_left_out", false, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraObstacleTest, the_followed_body_never_blocks_and_a_wall_at_its_back_keeps_the_least_distance) {
  rig->verticalAxis = 60;  // looking down past the player's own capsule
  frames(2);
  EXPECT_NEAR(cameraDistance(), 6, 1e-3f);
  rig->verticalAxis = 0;
  pillar(-0.7f);  // touching the player's back
  frames(1);
  EXPECT_NEAR(cameraDistance(), rig->minDistance, 1e-3f);
}

// The character drawn under the player: a body and a head.
class HidingTest : public CameraObstacleTest {
 protected:
  HidingTest() {
    SceneObject& model = world.createObject("Model");
    model.transform().setParent(&player->transform(), false);
    body = &model.addComponent<MeshRenderer>();
    SceneObject& head = world.createObject("Kepala");
    head.transform().setParent(&model.transform(), false);
    this->head = &head.addComponent<MeshRenderer>();
    rig->hideWhenClose = Ref<SceneObject>(model);
    rig->hideWithin = 1.5f;
  }
  MeshRenderer* body = nullptr;
  MeshRenderer* head = nullptr;
};

TEST_F(HidingTest, a_wall_at_the_back_hides_the_character_until_the_camera_stands_out_again) {
  frames(2);
  EXPECT_TRUE(body->isVisible() && head->isVisible()) << "seen from the full distance";
  SceneObject& tembok = pillar(-0.7f);
  frames(1);
  EXPECT_FALSE(body->isVisible()) << "hidden in the very frame the camera comes in";
  EXPECT_FALSE(head->isVisible());
  tembok.setActive(false);
  bool drawnAgain = false;
  for (int i = 0; i < 60; ++i) {
    frames(1);
    EXPECT_EQ(body->isVisible(), cameraDistance() >= rig->hideWithin) << "frame " << i << " at " << cameraDistance();
    drawnAgain = drawnAgain || (body->isVisible() && head->isVisible());
  }
  EXPECT_TRUE(drawnAgain) << "drawn again as the camera eases out";
}

TEST_F(HidingTest, a_pillar_farther_back_leaves_the_character_drawn) {
  pillar(-3);
  frames(2);
  EXPECT_GT(cameraDistance(), rig->hideWithin);
  EXPECT_TRUE(body->isVisible());
}

TEST_F(HidingTest, a_part_the_game_hid_stays_hidden_and_switching_the_rig_off_shows_the_rest) {
  head->setVisible(false);  // as first person hides the character's mesh
  pillar(-0.7f);
  frames(1);
  EXPECT_FALSE(body->isVisible());
  rig->setEnabled(false);
  EXPECT_TRUE(body->isVisible()) << "a rig that no longer places the camera hides nothing";
  EXPECT_FALSE(head->isVisible()) << "what the game hid is not the rig's to show";
}

TEST_F(HidingTest, a_part_shown_again_while_the_camera_is_close_is_hidden_again) {
  pillar(-0.7f);
  frames(1);
  head->setVisible(true);  // as the camera switch shows the character's mesh
  frames(1);
  EXPECT_FALSE(head->isVisible());
}

TEST_F(CameraObstacleTest, a_rig_that_does_not_avoid_obstacles_stays_out) {
  rig->avoidObstacles = false;
  pillar(-3);
  frames(2);
  EXPECT_NEAR(cameraDistance(), 6, 1e-3f);
}

}  // namespace
}  // namespace hantu
