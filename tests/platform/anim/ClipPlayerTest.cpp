#include <gtest/gtest.h>

#include <cmath>

#include "platform/anim/AnimJson.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

using namespace hantu;

namespace {

constexpr float kFrame = 0.125f;

std::shared_ptr<AnimationClip> clipFrom(const char* json) {
  nlohmann::json j = nlohmann::json::parse(json);
  return AnimationClip::read(animjson::Reader(j, "test.json"), "Clip");
}

float angleAbout(Quat q, Vec3 axis) {
  // Signed angle of a rotation about a known axis.
  float s = q.x * axis.x + q.y * axis.y + q.z * axis.z;
  return 2 * std::atan2(s, q.w) * 180.0f / 3.14159265f;
}

class ClipPlayerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    holder = &world.createObject("Karakter3D");
    holder->transform().setLocalPosition({0, 1, 0});
    player = &holder->addComponent<ClipPlayer>();
    player->clips.push_back(clipFrom(R"({"name": "Salto", "length": 0.5,
      "motion": [{"kind": "turn", "axis": [1, 0, 0], "amplitude": -360}]})"));
    player->clips.push_back(clipFrom(R"({"name": "Angguk", "length": 1, "loop": true,
      "motion": [{"kind": "bob", "amplitude": 0.5, "frequency": 1}]})"));
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.step(kFrame);
  }

  World world;
  SceneObject* holder = nullptr;
  ClipPlayer* player = nullptr;
};

TEST_F(ClipPlayerFixture, salto_flips_the_object_once_and_ends_at_rest) {
  EXPECT_TRUE(player->play("Salto"));
  frames(2);  // halfway: turned over
  EXPECT_NEAR(std::fabs(angleAbout(holder->transform().localRotation(), {1, 0, 0})), 180.0f, 0.5f);
  frames(2);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_NEAR(Quat::angle(holder->transform().localRotation(), Quat::identity()), 0.0f, 0.1f);
  EXPECT_EQ(holder->transform().localPosition(), (Vec3{0, 1, 0}));
}

TEST_F(ClipPlayerFixture, playing_the_clip_that_plays_changes_nothing) {
  player->play("Salto");
  frames(1);
  player->play("Salto");
  EXPECT_DOUBLE_EQ(player->time(), kFrame);
}

TEST_F(ClipPlayerFixture, a_looping_bob_moves_about_the_rest_position) {
  player->play("Angguk");
  frames(2);  // a quarter cycle: the top
  EXPECT_NEAR(holder->transform().localPosition().y, 1.5f, 1e-4f);
  frames(4);  // three quarters: the bottom
  EXPECT_NEAR(holder->transform().localPosition().y, 0.5f, 1e-4f);
  player->stop();
  EXPECT_EQ(holder->transform().localPosition(), (Vec3{0, 1, 0}));
}

TEST_F(ClipPlayerFixture, an_unknown_clip_is_refused_with_one_line) {
  LogCapture log;
  EXPECT_FALSE(player->play("Roll"));
  EXPECT_FALSE(player->play("Roll"));
  EXPECT_FALSE(player->play());  // no default clip
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(log.count(LogKind::Warning), 2);
}

// Motion driven by animator states -----------------------------------------------------------

TEST(AnimatorMotion, a_cross_fade_blends_the_parts_between_two_states) {
  World world;
  SceneObject& model = world.createObject("Model");
  SceneObject& body = world.createObject("Badan", &model.transform());
  auto& animator = model.addComponent<Animator>();
  animator.controller = AnimatorController::parse(R"({"states": [
      {"name": "Idle", "length": 1, "loop": true},
      {"name": "Mati", "length": 1,
       "motion": [{"part": "Badan", "kind": "turn", "axis": [0, 0, 1], "amplitude": 90},
                  {"part": "Badan", "kind": "shift", "axis": [0, 1, 0], "amplitude": -0.5}]}]})",
                                                  "test.json");
  animator.crossFade("Mati", 0.5f);
  for (int i = 0; i < 4; ++i) world.step(kFrame);
  // Half a second in: fully faded, the fall half done (eased: 50 %).
  EXPECT_NEAR(angleAbout(body.transform().localRotation(), {0, 0, 1}), 45.0f, 0.1f);
  EXPECT_NEAR(body.transform().localPosition().y, -0.5f, 1e-5f);
  for (int i = 0; i < 8; ++i) world.step(kFrame);
  EXPECT_NEAR(angleAbout(body.transform().localRotation(), {0, 0, 1}), 90.0f, 0.1f) << "a one-shot holds its end";
  animator.play("Idle");
  world.step(kFrame);
  EXPECT_NEAR(Quat::angle(body.transform().localRotation(), Quat::identity()), 0.0f, 0.01f)
      << "parts return to rest when the new state leaves them alone";
}

TEST(AnimatorMotion, walk_swing_moves_legs_in_opposite_phases) {
  World world;
  SceneObject& model = world.createObject("Model");
  SceneObject& left = world.createObject("KakiKiri", &model.transform());
  SceneObject& right = world.createObject("KakiKanan", &model.transform());
  auto& animator = model.addComponent<Animator>();
  animator.controller = AnimatorController::parse(R"({"states": [{"name": "Jalan", "length": 1, "loop": true,
      "motion": [{"part": "KakiKiri", "kind": "swing", "amplitude": 30},
                 {"part": "KakiKanan", "kind": "swing", "amplitude": 30, "phase": 180}]}]})",
                                                  "test.json");
  world.step(0.25f);
  EXPECT_NEAR(angleAbout(left.transform().localRotation(), {1, 0, 0}), 30.0f, 0.1f);
  EXPECT_NEAR(angleAbout(right.transform().localRotation(), {1, 0, 0}), -30.0f, 0.1f);
}

TEST(AnimatorMotion, a_missing_part_is_named_once_and_skipped) {
  World world;
  LogCapture log;
  SceneObject& model = world.createObject("Model");
  auto& animator = model.addComponent<Animator>();
  animator.controller = AnimatorController::parse(R"({"states": [{"name": "Idle", "length": 1, "loop": true,
      "motion": [{"part": "Kepala", "kind": "bob", "amplitude": 1},
                 {"part": "Kepala", "kind": "swing", "amplitude": 5}]}]})",
                                                  "test.json");
  world.step(0.25f);
  world.step(0.25f);
  EXPECT_EQ(log.count(LogKind::Warning), 1);
  EXPECT_TRUE(log.contains("Kepala"));
  EXPECT_EQ(model.transform().localPosition(), Vec3{});
}

}  // namespace
