/*
 * Drives the camera's shake and flash by stepping a world and reads the offset and colour they
 * produce. Effects are fetched with CameraEffects::of, started by a call with a duration, and
 * advanced by each step. The shake reaches the camera through renderOffset, which must return to
 * zero when the shake ends or another camera becomes the main one.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraEffects.h"

namespace hantu {
namespace {

class EffectsFixture : public ::testing::Test {
 protected:
  // The tag and the camera must be in place before CameraEffects::of is called, since it puts the
  // effects on the main camera it finds.
  EffectsFixture() {
    SceneObject& c = world.createObject("Main Camera");
    c.setTag("MainCamera");
    camera = &c.addComponent<Camera>();
    effects = &CameraEffects::of(world);
  }
  // The small margin keeps rounding in the summed time from adding a frame: 0.1 s in frames of
  // 0.01 s is ten steps.
  void run(float seconds, float frame = 1 / 60.0f) {
    for (float t = 0; t < seconds - 1e-6f; t += frame) world.step(frame);
  }
  World world;
  Camera* camera = nullptr;
  CameraEffects* effects = nullptr;
};

TEST_F(EffectsFixture, effects_live_on_the_main_camera_and_are_found_again) {
  EXPECT_EQ(&effects->object(), &camera->object());
  EXPECT_EQ(&CameraEffects::of(world), effects);
}

TEST_F(EffectsFixture, shake_jitters_then_dies_out_after_its_time) {
  effects->shake(0.2f);
  EXPECT_TRUE(effects->isShaking());
  float largestEarly = 0, largestLate = 0;
  // Twelve steps cover 0.12 s of the 0.2 s shake. The peak of the first four is set against the
  // peak of the rest, because single jitter values may rise and fall.
  for (int i = 0; i < 12; ++i) {
    world.step(0.01f);
    float m = effects->shakeOffset().length();
    EXPECT_LE(m, effects->shakeAmplitude + 1e-5f);
    (i < 4 ? largestEarly : largestLate) = std::max(i < 4 ? largestEarly : largestLate, m);
  }
  EXPECT_GT(largestEarly, 0.05f);
  EXPECT_LT(largestLate, largestEarly);  // it decays
  EXPECT_EQ(camera->renderOffset, effects->shakeOffset());
  run(0.1f, 0.01f);
  EXPECT_FALSE(effects->isShaking());
  EXPECT_EQ(effects->shakeOffset(), Vec3{});
  EXPECT_EQ(camera->renderOffset, Vec3{});
  EXPECT_EQ(camera->transform().position(), Vec3{});  // the transform is never touched
}

TEST_F(EffectsFixture, a_shorter_shake_does_not_cut_a_longer_one_short) {
  effects->shake(0.5f);
  world.step(0.1f);
  // After 0.1 s the first shake has 0.4 s left, so a request for 0.2 s changes nothing, while the
  // later 0.6 s is longer and takes over.
  effects->shake(0.2f);
  EXPECT_NEAR(effects->shakeRemaining(), 0.4f, 1e-4f);
  effects->shake(0.6f);
  EXPECT_NEAR(effects->shakeRemaining(), 0.6f, 1e-4f);
}

TEST_F(EffectsFixture, shake_runs_on_while_the_game_is_frozen) {
  // Game time stands still at scale 0, so the five frames of 0.05 s can only end the shake if it
  // counts unscaled time.
  world.time().timeScale = 0;
  effects->shake(0.2f);
  run(0.25f, 0.05f);
  EXPECT_FALSE(effects->isShaking());
}

TEST_F(EffectsFixture, flash_fades_from_its_colour_to_nothing) {
  effects->flash(Color::red(), 0.1f);
  Color c = effects->flashColor();
  EXPECT_EQ(c, Color::red());
  // Half of the 0.1 s has passed, so alpha is down to 0.5 while the red channel stays at 1.
  world.step(0.05f);
  c = effects->flashColor();
  EXPECT_FLOAT_EQ(c.r, 1);
  EXPECT_NEAR(c.a, 0.5f, 1e-4f);
  world.step(0.05f);
  EXPECT_FALSE(effects->isFlashing());
  EXPECT_EQ(effects->flashColor().a, 0);
}

TEST_F(EffectsFixture, non_positive_times_do_nothing) {
  effects->shake(0);
  effects->shake(-1);
  effects->flash(Color::red(), 0);
  // NaN fails every ordered comparison, so a check for "zero or less" alone would let it through.
  effects->flash(Color::red(), std::nanf(""));
  EXPECT_FALSE(effects->isShaking());
  EXPECT_FALSE(effects->isFlashing());
}

TEST(CameraEffectsElsewhere, a_camera_that_stops_being_main_is_left_steady) {
  World world;
  SceneObject& a = world.createObject("A");
  a.setTag("MainCamera");
  Camera& first = a.addComponent<Camera>();
  // Here the component sits on an object of its own, so it has to look up the main camera rather
  // than use its neighbour.
  CameraEffects& fx = world.createObject("Effects").addComponent<CameraEffects>();
  fx.shake(0.5f);
  world.step(0.05f);
  EXPECT_NE(first.renderOffset, Vec3{});
  // The tag moves to another camera in mid-shake. The next step has to clear the old camera's
  // offset as well as shake the new one, or the old view would stay displaced.
  a.setTag("Untagged");
  SceneObject& b = world.createObject("B");
  b.setTag("MainCamera");
  Camera& second = b.addComponent<Camera>();
  world.step(0.05f);
  EXPECT_EQ(first.renderOffset, Vec3{});
  EXPECT_NE(second.renderOffset, Vec3{});
}

TEST(CameraEffectsWithoutCamera, still_track_state) {
  World world;
  CameraEffects& fx = CameraEffects::of(world);
  fx.shake(0.2f);
  world.step(0.1f);
  EXPECT_TRUE(fx.isShaking());
  world.step(0.15f);
  EXPECT_FALSE(fx.isShaking());
}

}  // namespace
}  // namespace hantu
