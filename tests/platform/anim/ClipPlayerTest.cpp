/*
 * Checks how clips move objects, first through a player that runs clips on its own object, then
 * through animator states that move named parts, and last by evaluating single motions without a
 * world. Clips and controllers are parsed from short JSON texts, frames move the time on, and the
 * checks compare the resulting transforms with angles and offsets worked out by hand. Motions are
 * offsets from a rest pose, so several tests also check that the object returns to it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/anim/AnimJson.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "TestSupport.h"

using namespace hantu;

namespace {

// A power of two, so sums of frames are exact: four make 0.5 s with no rounding, and player times
// can be compared as doubles.
constexpr float kFrame = 0.125f;

// Text that is not valid JSON makes nlohmann::json::parse throw, which fails the test that called
// this.
std::shared_ptr<AnimationClip> clipFrom(const char* json) {
  nlohmann::json j = nlohmann::json::parse(json);
  return AnimationClip::read(animjson::Reader(j, "test.json"), "Clip");
}

// The axis must have length 1 and be the one the rotation turns about, otherwise the result means
// nothing.
float angleAbout(Quat q, Vec3 axis) {
  // Signed angle of a rotation about a known axis.
  float s = q.x * axis.x + q.y * axis.y + q.z * axis.z;
  // A rotation by a has w = cos(a/2) and a vector part of axis · sin(a/2), so atan2 gives half the
  // angle. For 45 degrees about z, z is 0.383 and w 0.924, which gives 22.5 and doubled 45. The
  // result lies between -360 and 360, so a quaternion and its negative come out 360 degrees apart.
  return 2 * std::atan2(s, q.w) * 180.0f / 3.14159265f;
}

class ClipPlayerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    holder = &world.createObject("Karakter3D");
    // A rest position away from the origin shows whether a motion is added to it or replaces it.
    holder->transform().setLocalPosition({0, 1, 0});
    player = &holder->addComponent<ClipPlayer>();
    player->clips.push_back(clipFrom(R"({"name": "Salto", "length": 0.5,
      "motion": [{"kind": "turn", "axis": [1, 0, 0], "amplitude": -360}]})"));
    player->clips.push_back(clipFrom(R"({"name": "Angguk", "length": 1, "loop": true,
      "motion": [{"kind": "bob", "amplitude": 0.5, "frequency": 1}]})"));
  }
  void frames(int n) {
    hantu::test::frames(world, n, kFrame);
  }

  World world;
  SceneObject* holder = nullptr;
  ClipPlayer* player = nullptr;
};

// Two of the four frames are half the clip, and the easing passes through one half there, so -360
// has become -180. The sign is dropped because -180 and 180 are the same pose. At the end the clip
// stops by itself and the object is back at its rest pose.
TEST_F(ClipPlayerFixture, salto_flips_the_object_once_and_ends_at_rest) {
  EXPECT_TRUE(player->play("Salto"));
  frames(2);  // halfway: turned over
  EXPECT_NEAR(std::fabs(angleAbout(holder->transform().localRotation(), {1, 0, 0})), 180.0f, 0.5f);
  frames(2);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_NEAR(Quat::angle(holder->transform().localRotation(), Quat::identity()), 0.0f, 0.1f);
  EXPECT_EQ(holder->transform().localPosition(), (Vec3{0, 1, 0}));
}

// A restart in the second call would set the time back to 0 instead of leaving it at one frame.
TEST_F(ClipPlayerFixture, playing_the_clip_that_plays_changes_nothing) {
  player->play("Salto");
  frames(1);
  player->play("Salto");
  EXPECT_DOUBLE_EQ(player->time(), kFrame);
}

// With amplitude 0.5 about y = 1, the sine gives 1.5 at 0.25 s and 0.5 at 0.75 s. stop() comes at
// the bottom of the swing, so the rest position has to be put back and not just left as it is.
TEST_F(ClipPlayerFixture, a_looping_bob_moves_about_the_rest_position) {
  player->play("Angguk");
  frames(2);  // a quarter cycle: the top
  EXPECT_NEAR(holder->transform().localPosition().y, 1.5f, 1e-4f);
  frames(4);  // three quarters: the bottom
  EXPECT_NEAR(holder->transform().localPosition().y, 0.5f, 1e-4f);
  player->stop();
  EXPECT_EQ(holder->transform().localPosition(), (Vec3{0, 1, 0}));
}

// Counts the clip events that reach it.
class LandingProbe : public Component {
 public:
  std::vector<int> landings;
  void land(int n) { landings.push_back(n); }
};
HANTU_COMPONENT(LandingProbe) { t.entry("Land", &LandingProbe::land); }

// The event sits at the very end of a clip of two frames. The two extra frames show that it is
// raised once, although the player stops in that same moment.
TEST_F(ClipPlayerFixture, clip_events_reach_the_players_object) {
  auto& probe = holder->addComponent<LandingProbe>();
  player->clips.push_back(clipFrom(R"({"name": "Mendarat", "length": 0.25,
    "events": [{"normalizedTime": 1, "function": "Land", "arg": 3}]})"));
  player->play("Mendarat");
  frames(4);
  EXPECT_EQ(probe.landings, std::vector<int>{3});
  EXPECT_FALSE(player->isPlaying());
}

// The name gives one warning for two calls, and play() without a name gives the second. The player
// holds two clips here, so it does not fall back to the first of them.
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
  // Idle has no motion, so the fade weighs Mati against the rest pose of the part.
  animator.crossFade("Mati", 0.5f);
  hantu::test::frames(world, 4, kFrame);
  // Half a second in: fully faded, the fall half done (eased: 50 %).
  EXPECT_NEAR(angleAbout(body.transform().localRotation(), {0, 0, 1}), 45.0f, 0.1f);
  // A shift is not eased over the clip as a turn is: it has its full value from the start, so here
  // only the finished fade counts. The turn and the shift act on the same part without disturbing
  // each other.
  EXPECT_NEAR(body.transform().localPosition().y, -0.5f, 1e-5f);
  hantu::test::frames(world, 8, kFrame);
  EXPECT_NEAR(angleAbout(body.transform().localRotation(), {0, 0, 1}), 90.0f, 0.1f) << "a one-shot holds its end";
  // play() switches without a fade, so a single frame is enough to bring the part back.
  animator.play("Idle");
  world.step(kFrame);
  EXPECT_NEAR(Quat::angle(body.transform().localRotation(), Quat::identity()), 0.0f, 0.01f)
      << "parts return to rest when the new state leaves them alone";
}

// At 0.25 s a swing of one cycle per second is at its peak, +30. The phase of 180 degrees puts the
// other leg half a cycle on, at -30.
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

// Two motions over two steps look for the same part, and one warning covers them all. The model
// itself stays put, so a motion whose part is missing does not move the animator's object instead.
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

namespace {

struct MotionCase {
  const char* label;
  const char* json;
  double seconds;
  double length;
  // Left at zero for kinds that only rotate. Kinds that only move have degrees 0, and then the
  // axis has no effect.
  Vec3 position;  // expected offset
  Vec3 axis;      // expected rotation axis and angle
  float degrees;
};

const MotionCase kMotion[] = {
    {"bob_peak", R"({"kind": "bob", "amplitude": 0.5, "frequency": 2})", 0.125, 1, {0, 0.5f, 0}, {0, 1, 0}, 0},
    {"bob_phase", R"({"kind": "bob", "amplitude": 0.5, "phase": 90})", 0, 1, {0, 0.5f, 0}, {0, 1, 0}, 0},
    {"bob_axis_normalised", R"({"kind": "bob", "axis": [0, 0, 2], "amplitude": 1, "frequency": 0.25})", 1, 1,
     {0, 0, 1}, {0, 1, 0}, 0},
    {"swing_trough", R"({"kind": "swing", "amplitude": 20})", 0.75, 1, {}, {1, 0, 0}, -20},
    {"lean", R"({"kind": "lean", "axis": [0, 0, 1], "amplitude": 12})", 3, 1, {}, {0, 0, 1}, 12},
    {"spin_quarter", R"({"kind": "spin", "frequency": 0.5})", 0.5, 1, {}, {0, 1, 0}, 90},
    {"spin_after_many_turns", R"({"kind": "spin", "frequency": 3})", 1000.25 / 3, 1, {}, {0, 1, 0}, 90},
    {"turn_half_eased", R"({"kind": "turn", "amplitude": 90})", 0.5, 2, {}, {1, 0, 0}, 14.0625f},
    {"turn_holds_end", R"({"kind": "turn", "amplitude": -360})", 5, 1, {}, {1, 0, 0}, 0},
    {"shift", R"({"kind": "shift", "axis": [1, 0, 0], "amplitude": -0.3})", 0, 1, {-0.3f, 0, 0}, {0, 1, 0}, 0},
};

class MotionKindTest : public ::testing::TestWithParam<MotionCase> {};

// The length handed to evaluate() comes from the case and not from the clip's JSON, which says 1
// each time; the eased turn passes 2. The last argument is a weight of 1, the full offset.
TEST_P(MotionKindTest, offsets_follow_the_kind) {
  std::string json = std::string(R"({"name": "C", "length": 1, "motion": [)") + GetParam().json + "]}";
  auto clip = clipFrom(json.c_str());
  MotionOffset o = evaluate(clip->motion[0], GetParam().seconds, GetParam().length, 1);
  EXPECT_NEAR(o.position.x, GetParam().position.x, 1e-5f);
  EXPECT_NEAR(o.position.y, GetParam().position.y, 1e-5f);
  EXPECT_NEAR(o.position.z, GetParam().position.z, 1e-5f);
  Quat expected = Quat::angleAxis(GetParam().degrees, GetParam().axis);
  // Comparing by the angle between the two makes a finished turn of -360 equal to no rotation at
  // all.
  EXPECT_NEAR(Quat::angle(o.rotation, expected), 0.0f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MotionKindTest, ::testing::ValuesIn(kMotion),
                         [](const auto& info) { return std::string(info.param.label); });

// The weight scales the angle itself: 40 · 0.25 = 10 degrees.
TEST(MotionWeight, a_weight_scales_the_offset) {
  auto clip = clipFrom(R"({"name": "C", "length": 1, "motion": [{"kind": "lean", "amplitude": 40}]})");
  MotionOffset o = evaluate(clip->motion[0], 0, 1, 0.25f);
  EXPECT_NEAR(Quat::angle(o.rotation, Quat::angleAxis(10, {1, 0, 0})), 0.0f, 0.05f);
}

}  // namespace

namespace {

// Parts are looked up once and the result is kept, even when nothing was found. A head made later
// is therefore left alone until rebind() makes the animator look again.
TEST(AnimatorMotion, rebinding_finds_parts_made_after_the_controller) {
  World world;
  LogCapture log;
  SceneObject& model = world.createObject("Model");
  auto& animator = model.addComponent<Animator>();
  animator.controller = AnimatorController::parse(R"({"states": [{"name": "Idle", "length": 1, "loop": true,
      "motion": [{"part": "Kepala", "kind": "lean", "amplitude": 30}]}]})",
                                                  "test.json");
  world.step(0.25f);
  SceneObject& head = world.createObject("Kepala", &model.transform());
  world.step(0.25f);
  EXPECT_EQ(head.transform().localRotation(), Quat::identity()) << "bound before the part existed";
  animator.rebind();
  world.step(0.25f);
  // A lean has its full angle at any time, so the check does not depend on how long Idle has
  // played.
  EXPECT_NEAR(angleAbout(head.transform().localRotation(), {1, 0, 0}), 30.0f, 0.1f);
}

}  // namespace
