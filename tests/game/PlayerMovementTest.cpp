/*
 * Feeds stick, drag, key and button input to the player in a loaded scene, steps a known number of
 * frames, and checks speed, facing, animation state, camera angles and the right to jump. Each
 * test calls load() before it reaches for the player, and input stays in force from the moment it
 * is set until the test replaces it. Values are mostly read a frame or two after the input, so a
 * change in the order of updates within a frame can show up here. The jump tests follow one flag,
 * BisaLoncat, which a jump clears and a landing sets.
 */
#include <cmath>

#include "GameFixture.h"
#include "game/DataPermanent.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/FollowCameraRig.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

using namespace game;
using namespace game::test;
using hantu::Quat;
using hantu::Vec2;
using hantu::Vec3;
using nlohmann::json;

class Player : public GameFixture {};

TEST_F(Player, sets_up_the_chosen_character_and_fills_its_health) {
  // Set before load(), because the checks below run with no frame in between: the model, health,
  // speed and labels that follow from the id must be in place when load() returns.
  TavroDevKontrol3D::IDKarakter = 1;
  load();
  EXPECT_FALSE(object("Player/Model/Pocong").activeSelf());
  EXPECT_TRUE(object("Player/Model/Kunti").activeSelf());
  EXPECT_FLOAT_EQ(player().MaxHP, 120);
  EXPECT_FLOAT_EQ(player().PlayerHP, 120);
  EXPECT_FLOAT_EQ(player().PlayerSpeedLari, 10);
  // The reference has to follow the chosen character: it is the mouth under the active Kunti
  // model, not one under the hidden Pocong.
  EXPECT_EQ(player().T_Ludah.object(), world.findByPath("Player/Model/Kunti/Mouth"));
  EXPECT_EQ(object("Canvas/Skill2/Label").getComponent<hantu::Text>()->text(), "Kunti B");
  EXPECT_EQ(object("Canvas/Health/Label").getComponent<hantu::Text>()->text(), "120 / 120 HP");
  EXPECT_FLOAT_EQ(object("Canvas/Health").getComponent<hantu::Slider>()->maxValue(), 120);
}

TEST_F(Player, walks_relative_to_the_camera_heading_at_half_speed_for_a_half_tilted_stick) {
  load();
  player().CameraAngle = 90;  // the camera looks along +x
  // Pushing the stick forward at heading 90 must put the whole speed on x, so the z check below
  // would catch movement that ignored the camera.
  input().setJoystickOverride({0, 0.5f});
  frames(2);
  Vec3 v = player().rb->velocity();
  EXPECT_NEAR(v.x, 2.0f, 1e-4);  // 0.5 of walking speed 4, along +x
  EXPECT_NEAR(v.z, 0.0f, 1e-4);
}

// Every direction of the stick walks, runs and turns alike, the two that move exactly along
// the world's z axis included.
struct Direction {
  const char* name;
  Vec2 stick;
};

const Direction kDirections[] = {
    {"north", {0, 1}},      {"south", {0, -1}},      {"east", {1, 0}},       {"west", {-1, 0}},
    {"north_east", {0.7f, 0.7f}}, {"north_west", {-0.7f, 0.7f}}, {"south_east", {0.7f, -0.7f}}, {"south_west", {-0.7f, -0.7f}},
};

class Walking : public GameFixture, public ::testing::WithParamInterface<Direction> {};

TEST_P(Walking, walks_runs_and_turns_toward_the_stick) {
  load();
  const Vec2 stick = GetParam().stick;
  input().setJoystickOverride(stick);
  seconds(1.0f);
  EXPECT_EQ(player().anim->currentStateName(), "Jalan");
  EXPECT_FALSE(player().anim->getBool("Stop"));
  // The stick's y can be compared directly with world z only because the camera heading is still 0
  // after load(). With another starting heading the wanted direction would have to be rotated
  // first.
  Vec3 facing = object("Player").transform().forward();
  Vec3 wanted = Vec3{stick.x, 0, stick.y}.normalized();
  // Both vectors have length 1, so a dot product above 0.999 leaves at most about 2.5 degrees
  // still to turn.
  EXPECT_GT(dot(facing, wanted), 0.999f) << "after a second the body faces where it walks";

  player().Btn_Lari(true);
  seconds(1.0f);
  EXPECT_TRUE(player().LagiLari) << "running lasts while the stick is held";
  EXPECT_EQ(player().anim->currentStateName(), "Lari");
  Vec3 v = player().rb->velocity();
  // Running speed scales with the tilt: a straight stick gives 8, a diagonal of 0.7 and 0.7 has
  // length 0.99 and gives about 7.92. Vertical velocity is left out, so ground contact cannot
  // disturb the result.
  EXPECT_NEAR(std::hypot(v.x, v.z), 8.0f * std::hypot(stick.x, stick.y), 1e-3f);

  input().setJoystickOverride({0, 0});
  frames(2);
  EXPECT_FALSE(player().LagiLari) << "letting go of the stick stands still, and running ends";
  EXPECT_TRUE(player().anim->getBool("Stop"));
}

// The last argument names each case. GoogleTest accepts only letters, digits and underscores there
// and wants the names unique, hence "north_east" rather than "north-east".
INSTANTIATE_TEST_SUITE_P(Directions, Walking, ::testing::ValuesIn(kDirections),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Player, landing_while_walking_north_plays_the_walk) {
  load();
  seconds(1.0f);
  input().setJoystickOverride({0, 1});
  player().Btn_Loncat();
  // Steps one frame at a time and stops on the first frame that allows a jump again, so the
  // animation is read at the landing itself and not some frames later. The limit of 120 frames
  // keeps a jump that never lands from looping forever, and the assert after it reports that case.
  for (int i = 0; i < 120 && !player().BisaLoncat; ++i) frames(1);
  ASSERT_TRUE(player().BisaLoncat);
  EXPECT_EQ(player().anim->currentStateName(), "Jalan") << "moving straight along z is not standing";
}

TEST_F(Player, turns_toward_the_stick_by_a_fixed_blend_and_stops_turning_when_released) {
  load();
  input().setJoystickOverride({1, 0});
  frames(1);
  float yaw1 = object("Player").transform().eulerAngles().y;
  // After one frame the yaw must lie strictly between 0 and 90: the body has begun to turn toward
  // +x but has not snapped to it.
  EXPECT_GT(yaw1, 0);
  EXPECT_LT(yaw1, 90);
  EXPECT_EQ(player().anim->currentStateName(), "Jalan");
  input().setJoystickOverride({0, 0});
  // Two frames let the release take effect before the yaw is noted. The five that follow must then
  // leave it exactly where it was.
  frames(2);
  float still = object("Player").transform().eulerAngles().y;
  frames(5);
  EXPECT_FLOAT_EQ(object("Player").transform().eulerAngles().y, still);
}

TEST_F(Player, first_person_always_faces_the_camera_heading) {
  load();
  player().v_SetKamera(1);
  player().CameraAngle = 30;
  // One frame with no stick input is enough here, unlike the gradual turn toward the stick in the
  // test above.
  frames(1);
  EXPECT_NEAR(object("Player").transform().eulerAngles().y, 30, 1e-3);
}

TEST_F(Player, falling_out_of_the_map_comes_back_at_the_respawn_point_even_when_dead) {
  load();
  player().Meninggol = true;
  // Height -2 already counts as out of the map. Being dead is set first, to show that the return
  // does not depend on being alive.
  object("Player").transform().setPosition({5, -2, 5});
  Vec3 velocity = player().rb->velocity();
  frames(1);
  Vec3 p = object("Player").transform().position();
  EXPECT_NEAR(p.x, -143, 0.05);
  EXPECT_NEAR(p.z, 70.46, 0.05);
  (void)velocity;
}

TEST_F(Player, dragging_turns_the_camera_without_bound_but_clamps_the_vertical_values) {
  load();
  for (int i = 0; i < 100; ++i) {
    input().addDrag({100, 100});
    frames(1);
  }
  // 100 frames of 100 units at speed 0.2 add up to 2000 degrees. The angle is therefore not
  // wrapped at 360, and the tolerance of 1 takes up the rounding of 100 additions.
  EXPECT_NEAR(player().CameraAngle, 100 * 100 * 0.2f, 1);
  // The vertical value stops at -20 although the drag goes on for all 100 frames.
  EXPECT_FLOAT_EQ(player().CameraAngleY, -20);
  EXPECT_FLOAT_EQ(object("RigTPS").getComponent<hantu::FollowCameraRig>()->horizontalAxis, player().CameraAngle);
}

TEST_F(Player, toggling_back_within_half_a_second_keeps_the_mesh_visible) {
  load();
  auto* mesh = object("Player/Model/Pocong").getComponent<hantu::SkinnedMeshRenderer>();
  player().btn_ToggleCamera();
  // The rigs swap within the call itself, no frame having passed. Only hiding the mesh is delayed.
  EXPECT_TRUE(object("RigFPS").activeSelf());
  EXPECT_FALSE(object("RigTPS").activeSelf());
  seconds(0.3f);
  player().btn_ToggleCamera();
  // Toggling back after 0.3 s comes before the 0.5 s at which the mesh would be hidden. Waiting a
  // whole second more gives a hide that was still pending the time to fire, which would fail the
  // check.
  seconds(1.0f);
  EXPECT_TRUE(mesh->enabled());

  player().btn_ToggleCamera();
  seconds(0.6f);
  EXPECT_FALSE(mesh->enabled()) << "a first-person view hides the mesh after 0.5 s";
}

TEST_F(Player, conversation_freezes_movement_and_camera) {
  load();
  player().v_SetNgobrol(true);
  input().setJoystickOverride({1, 0});
  // At speed 0.2 this drag would turn the camera by 10 degrees, so an angle of exactly 0 shows
  // that the conversation blocked it.
  input().addDrag({50, 0});
  frames(2);
  EXPECT_FLOAT_EQ(player().CameraAngle, 0);
  player().v_SetNgobrol(false);
  EXPECT_FALSE(DataPermanent::IsLagiNgobrol);
}

TEST_F(Player, left_shift_runs_and_releasing_it_stops) {
  load();
  input().setJoystickOverride({1, 0});
  input().pressKey(hantu::Key::LeftShift);
  frames(2);
  EXPECT_TRUE(player().LagiLari);
  EXPECT_NEAR(player().rb->velocity().x, 8.0f, 1e-3);
  input().releaseKey(hantu::Key::LeftShift);
  // The stick is still held here, so running ends because of the key and not because the player
  // stands still.
  frames(1);
  EXPECT_FALSE(player().LagiLari);
}

class Jump : public GameFixture {};

TEST_F(Jump, only_from_tagged_ground_with_an_upward_normal) {
  // The wall carries the same "Ground" tag as the floor, so only the direction of the contact
  // normal tells them apart. Its near face stands at x = 1 and it reaches from y = -2 to 4, high
  // enough to be touched during a jump.
  json wall = {{"name", "Wall"}, {"tag", "Ground"}, {"position", {1.5, 1, 0}},
               {"components", json::array({{{"type", "BoxCollider"}, {"size", {1, 6, 6}}}})}};
  load(json::array({wall}));
  seconds(1.0f);  // settle on the ground
  ASSERT_TRUE(player().BisaLoncat);
  float y0 = object("Player").transform().position().y;
  player().Btn_Loncat();
  EXPECT_FALSE(player().BisaLoncat);
  EXPECT_TRUE(player().AnimasiCustom);
  frames(10);
  EXPECT_GT(object("Player").transform().position().y, y0 + 0.3f) << "a 300 N one-step push lifts a 1 kg body";
  player().Btn_Loncat();  // refused in the air
  // Drift into the wall while airborne: touching it must not allow another jump.
  player().rb->setVelocity({6, 0, 0});
  frames(8);
  EXPECT_FALSE(player().BisaLoncat);
  seconds(2.0f);
  EXPECT_TRUE(player().BisaLoncat) << "landing on the ground allows the next jump";
  // The landing gives back both things the jump took: the right to jump, and the flag raised for
  // its animation.
  EXPECT_FALSE(player().AnimasiCustom);
}

TEST_F(Jump, leaving_the_ground_does_not_count_as_standing_on_it) {
  load();
  seconds(1.0f);
  ASSERT_TRUE(player().BisaLoncat);
  player().Btn_Loncat();
  // Every frame is checked and not just the last, since a jump allowed for a single frame just
  // after take-off would be gone again by the end of the loop.
  for (int i = 1; i <= 20; ++i) {
    frames(1);
    ASSERT_FALSE(player().BisaLoncat) << "frame " << i << " of the jump: a second jump in mid-air";
  }
}

TEST_F(Jump, dead_players_do_not_jump) {
  load();
  seconds(1.0f);
  player().Meninggol = true;
  player().Btn_Loncat();
  // A jump clears BisaLoncat within the call, as the first jump test shows, so finding it still
  // true means the press was refused.
  EXPECT_TRUE(player().BisaLoncat);
}
