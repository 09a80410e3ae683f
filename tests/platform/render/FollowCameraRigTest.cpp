/*
 * Steps a small world and checks where a follow rig leaves the camera. The fixture holds one
 * tagged main camera and a player at (1, 0, 2); tests add rigs through makeRig, change their
 * fields, step the world and then read the camera's transform. Which rig drives the camera depends
 * on priority, the order of enabling and whether the rig's object is active. The expectations come
 * after at least one step, because that is when a rig moves its camera.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/FollowCameraRig.h"
#include "TestSupport.h"

namespace hantu {
namespace {

using hantu::test::expectNear;
// Tolerance of the comparisons below.
constexpr float kNear = 1e-3f;

class RigFixture : public ::testing::Test {
 protected:
  RigFixture() {
    SceneObject& c = world.createObject("Main Camera");
    c.setTag("MainCamera");
    camera = &c.addComponent<Camera>();
    player = &world.createObject("Player");
    player->transform().setPosition({1, 0, 2});
  }
  FollowCameraRig& makeRig(const char* name) {
    auto& rig = world.createObject(name).addComponent<FollowCameraRig>();
    rig.target = TransformRef(player);
    rig.targetOffset = {0, 1.5f, 0};
    rig.distance = 5;
    // With zero heading and pitch the camera sits 5 behind the point 1.5 above the target, at (1,
    // 1.5, 2 - 5) = (1, 1.5, -3).
    rig.verticalAxis = 0;
    return rig;
  }
  // Owns the objects; camera and player are borrowed pointers into it, and player must not be used
  // after a test destroys it.
  World world;
  Camera* camera = nullptr;
  SceneObject* player = nullptr;
};

struct Placement {
  float horizontal, vertical;
  Vec3 position;  // expected camera position for a target at (1, 0, 2)
  Vec3 forward;
};

class RigPlacement : public RigFixture, public ::testing::WithParamInterface<Placement> {};

// The expected position is target + offset - forward * distance. At heading 90 forward is +x, so x
// = 1 - 5 = -4 while z stays 2.
TEST_P(RigPlacement, axis_values_place_the_camera_on_its_orbit) {
  const Placement& c = GetParam();
  FollowCameraRig& rig = makeRig("Rig");
  rig.setHorizontalAxis(c.horizontal);
  rig.setVerticalAxis(c.vertical);
  world.step(1 / 60.0f);
  expectNear(camera->transform().position(), c.position, kNear);
  expectNear(camera->transform().forward(), c.forward, kNear);
}

// Sine and cosine of 30 degrees. Positive pitch looks down and lifts the camera: y = 1.5 + 2.5 = 4
// and z = 2 - 4.33 = -2.33.
const float kS30 = 0.5f, kC30 = 0.8660254f;
INSTANTIATE_TEST_SUITE_P(Axes, RigPlacement,
                         ::testing::ValuesIn(std::vector<Placement>{
                             {0, 0, {1, 1.5f, -3}, {0, 0, 1}},
                             {90, 0, {-4, 1.5f, 2}, {1, 0, 0}},
                             {-90, 0, {6, 1.5f, 2}, {-1, 0, 0}},
                             {450, 0, {-4, 1.5f, 2}, {1, 0, 0}},  // the heading is unbounded
                             {0, 30, {1, 1.5f + 5 * kS30, 2 - 5 * kC30}, {0, -kS30, kC30}},
                             {0, -30, {1, 1.5f - 5 * kS30, 2 - 5 * kC30}, {0, kS30, kC30}},
                             // Pitch is held within the rig's range (-30..70 by default).
                             {0, -80, {1, 1.5f - 5 * kS30, 2 - 5 * kC30}, {0, kS30, kC30}},
                         }));

TEST_F(RigFixture, camera_follows_the_target_every_frame) {
  makeRig("Rig");
  world.step(1 / 60.0f);
  player->transform().setPosition({10, 0, 10});
  world.step(1 / 60.0f);
  expectNear(camera->transform().position(), {10, 1.5f, 5}, kNear);
}

TEST_F(RigFixture, damped_rig_lags_behind_and_then_arrives) {
  FollowCameraRig& rig = makeRig("Rig");
  rig.positionDamping = 0.3f;
  world.step(1 / 60.0f);
  expectNear(camera->transform().position(), {1, 1.5f, -3}, kNear);  // the first frame snaps
  player->transform().setPosition({11, 0, 2});
  world.step(1 / 60.0f);
  float x = camera->transform().position().x;
  EXPECT_GT(x, 1);
  EXPECT_LT(x, 11);
  // Two seconds of frames, over six times the damping value, with a wider tolerance below for what
  // is left of the approach.
  hantu::test::frames(world, 120, 1 / 60.0f);
  expectNear(camera->transform().position(), {11, 1.5f, -3}, 1e-2f);
}

TEST_F(RigFixture, the_rig_switched_on_last_takes_the_camera) {
  FollowCameraRig& third = makeRig("ThirdPerson");
  FollowCameraRig& first = makeRig("FirstPerson");
  first.mode = RigMode::FirstPerson;
  first.object().transform().setParent(&player->transform(), false);
  first.object().transform().setLocalPosition({0, 1.7f, 0.1f});
  // What the game does on a camera switch: everything off, then the chosen one on.
  third.object().setActive(false);
  first.object().setActive(false);
  // The first-person rig was created last, so it would hold the camera by creation order; enabling
  // this one again makes it the latest.
  third.object().setActive(true);
  world.step(1 / 60.0f);
  expectNear(camera->transform().position(), {1, 1.5f, -3}, kNear);

  third.object().setActive(false);
  first.object().setActive(false);
  first.object().setActive(true);
  player->transform().setEulerAngles({0, 90, 0});
  first.object().transform().setLocalEulerAngles({20, 0, 0});
  world.step(1 / 60.0f);
  // The player's heading of 90 turns the rig's local +z into world +x, so the 0.1 is added to x:
  // (1 + 0.1, 1.7, 2).
  expectNear(camera->transform().position(), {1.1f, 1.7f, 2}, kNear);
  Vec3 f = camera->transform().forward();
  expectNear(f, {std::cos(20 * 3.14159265f / 180), -std::sin(20 * 3.14159265f / 180), 0}, kNear);
}

TEST_F(RigFixture, higher_priority_wins_over_order_of_enabling) {
  FollowCameraRig& important = makeRig("Cutscene");
  // Set on the rig enabled first, so the order of enabling alone would pick the other. Its
  // distance of 10 identifies the winner: z = 2 - 10 = -8.
  important.priority = 5;
  important.distance = 10;
  makeRig("Normal");
  world.step(1 / 60.0f);
  expectNear(camera->transform().position(), {1, 1.5f, -8}, kNear);
}

TEST_F(RigFixture, no_active_rig_leaves_the_camera_alone) {
  FollowCameraRig& rig = makeRig("Rig");
  rig.object().setActive(false);
  camera->transform().setPosition({7, 7, 7});
  world.step(1 / 60.0f);
  expectNear(camera->transform().position(), {7, 7, 7}, kNear);
}

TEST_F(RigFixture, a_destroyed_target_keeps_the_camera_around_the_rig) {
  FollowCameraRig& rig = makeRig("Rig");
  rig.object().transform().setPosition({0, 0, 0});
  world.destroy(*player);
  world.step(1 / 60.0f);
  world.step(1 / 60.0f);
  // Without a target the rig's own position is the pivot, and offset and distance still apply: (0,
  // 0 + 1.5, 0 - 5).
  expectNear(camera->transform().position(), {0, 1.5f, -5}, kNear);
}

TEST_F(RigFixture, a_rig_can_drive_its_own_camera) {
  SceneObject& mapCam = world.createObject("MapCamera");
  Camera& other = mapCam.addComponent<Camera>();
  FollowCameraRig& rig = makeRig("Rig");
  rig.camera = Ref<Camera>(other);
  camera->transform().setPosition({9, 9, 9});
  world.step(1 / 60.0f);
  expectNear(other.transform().position(), {1, 1.5f, -3}, kNear);
  expectNear(camera->transform().position(), {9, 9, 9}, kNear);
}

}  // namespace
}  // namespace hantu
