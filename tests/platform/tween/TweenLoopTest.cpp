/*
 * Tests how looping tweens repeat, turn back or add up, and when they complete. A table of cases
 * drives one test that steps a world in quarter-second frames and compares x with samples worked
 * out by hand. The tests after it cover eased ping-pongs, rotations, delays and cycles of zero or
 * nearly zero length. Frames are often longer than a cycle, so one step may have to cover several.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "TweenTestSupport.h"
#include "TestSupport.h"

using namespace hantu;
using hantu::tweentest::near;

namespace {

// x eased linearly from 0 to 10 over `duration`, looped; sampled in frames of 0.25 s.
struct LoopCase {
  const char* name;
  LoopStyle style;
  // -1 loops without end, and 0 plays once like 1. A ping-pong cycle counts the way there and
  // back.
  int cycles;
  float duration;
  std::vector<std::pair<float, float>> samples;  // time, x
  float endsAt;                                   // 0: never within the run
  float endValue;
};

// Found by GoogleTest when it prints a parameter, so messages show the case's name.
void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }

// Samples must be in time order and fall on multiples of 0.25 s, or the test never reaches them.
// In ping_pong_legs_in_one_frame, 0.25 s is two and a half legs of 0.1 s, so x is halfway up at 5;
// three cycles of two legs end at 0.6 s.
const std::vector<LoopCase> kLoops = {
    {"restart_endless", LoopStyle::Restart, -1, 1.0f,
     {{0.5f, 5}, {1.25f, 2.5f}, {2.5f, 5}, {3.75f, 7.5f}, {6.0f, 0}}, 0, 0},  // 6 s: a new cycle
    {"ping_pong_endless", LoopStyle::PingPong, -1, 1.0f,
     {{0.5f, 5}, {1.0f, 10}, {1.25f, 7.5f}, {1.75f, 2.5f}, {2.5f, 5}, {3.25f, 7.5f}}, 0, 0},
    {"incremental_endless", LoopStyle::Incremental, -1, 1.0f,
     {{0.5f, 5}, {1.25f, 12.5f}, {2.5f, 25}, {3.75f, 37.5f}}, 0, 0},
    {"restart_three_times", LoopStyle::Restart, 3, 1.0f, {{1.25f, 2.5f}, {2.5f, 5}}, 3.0f, 10},
    {"ping_pong_twice", LoopStyle::PingPong, 2, 1.0f, {{1.5f, 5}, {2.5f, 5}, {3.5f, 5}}, 4.0f, 0},
    {"incremental_three_times", LoopStyle::Incremental, 3, 1.0f, {{1.5f, 15}, {2.5f, 25}}, 3.0f, 30},
    {"several_cycles_in_one_frame", LoopStyle::Incremental, -1, 0.1f, {{0.25f, 25}, {0.5f, 50}}, 0, 0},
    {"ping_pong_legs_in_one_frame", LoopStyle::PingPong, 3, 0.1f, {{0.25f, 5}}, 0.6f, 0},
    {"zero_cycles_plays_once", LoopStyle::Restart, 0, 1.0f, {{0.5f, 5}}, 1.0f, 10},
};

class TweenLoop : public ::testing::TestWithParam<LoopCase> {};

TEST_P(TweenLoop, follows_its_cycles_and_completes_once_at_its_end) {
  const LoopCase& c = GetParam();
  World world;
  SceneObject& o = world.createObject("Looper");
  int completions = 0;
  TweenHandle h = Tween::moveX(o, 10, c.duration)
                      .setEase(Ease::Linear)
                      .setLoop(c.style, c.cycles)
                      .setOnComplete([&] { ++completions; });
  const float frame = 0.25f;
  // Goes on for 2 s past the end or the last sample, so a second completion or a late movement
  // would be caught.
  const float runFor = std::max(c.endsAt, c.samples.back().first) + 2.0f;
  size_t next = 0;
  for (int i = 1; i * frame <= runFor + 1e-4f; ++i) {
    world.step(frame);
    const float t = i * frame;
    if (next < c.samples.size() && std::fabs(c.samples[next].first - t) < 1e-4f) {
      EXPECT_NEAR(o.transform().position().x, c.samples[next].second, 1e-3f) << "at " << t << " s";
      ++next;
    }
    if (c.endsAt > 0) {
      // An end between frames shows at the next one: 0.6 s is first seen as complete at 0.75 s.
      EXPECT_EQ(completions, t + 1e-4f >= c.endsAt ? 1 : 0) << "at " << t << " s";
      EXPECT_EQ(h.isRunning(), t + 1e-4f < c.endsAt) << "at " << t << " s";
      if (t + 1e-4f >= c.endsAt) {
        // Compared exactly: the tween must land on its end value and stay there.
        EXPECT_EQ(o.transform().position().x, c.endValue) << "at " << t << " s";
      }
    }
  }
  // Guards against a case that passes only because its samples were skipped.
  EXPECT_EQ(next, c.samples.size()) << "some samples were never reached";
  if (c.endsAt == 0) {
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(h.isRunning());
  }
}

INSTANTIATE_TEST_SUITE_P(Styles, TweenLoop, ::testing::ValuesIn(kLoops),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TweenLoopCurve, the_way_back_of_a_ping_pong_retraces_the_way_there) {
  World world;
  SceneObject& o = world.createObject("Looper");
  Tween::moveX(o, 10, 1.0f).setEase(Ease::OutQuad).setLoopPingPong();
  hantu::test::frames(world, 5, 0.25f);
  // At 1.25 s the way back is a quarter done, so x matches 0.75 of the way there: 9.375. Easing
  // the return afresh would give 5.625.
  EXPECT_NEAR(o.transform().position().x, 10 * evaluate(Ease::OutQuad, 0.75f), 1e-4f);
}

TEST(TweenLoopRotation, incremental_keeps_turning_by_the_same_step) {
  World world;
  SceneObject& o = world.createObject("Spinner");
  o.transform().setEulerAngles({0, 10, 0});
  // From 10 to 100 degrees is a step of 90. Ten frames make 2.5 cycles, so it has turned by 225.
  Tween::rotate(o, Vec3{0, 100, 0}, 1.0f).setEase(Ease::Linear).setLoopIncrement();
  hantu::test::frames(world, 10, 0.25f);
  EXPECT_TRUE(near(o.transform().rotation(), Quat::euler(0, 10 + 225, 0), 0.05f));
}

TEST(TweenLoopRotation, incremental_adds_a_tilt_about_the_turned_axis_again) {
  World world;
  SceneObject& o = world.createObject("Spinner");
  o.transform().setEulerAngles({0, 90, 0});
  // Start and target share the 90 degree heading, so each cycle adds only the 30 degree tilt. One
  // and a half cycles give 45, and the second ends at 60.
  Tween::rotate(o, Vec3{30, 90, 0}, 0.5f).setEase(Ease::Linear).setLoopIncrement(2);
  hantu::test::frames(world, 3, 0.25f);
  EXPECT_TRUE(near(o.transform().rotation(), Quat::euler(45, 90, 0), 0.05f));
  world.step(0.25f);
  EXPECT_TRUE(near(o.transform().rotation(), Quat::euler(60, 90, 0), 0.05f));
}

TEST(TweenLoopRotation, incremental_counts_every_cycle_a_long_frame_covers) {
  World world;
  SceneObject& o = world.createObject("Spinner");
  Tween::rotate(o, Vec3{0, 10, 0}, 0.1f).setEase(Ease::Linear).setLoopIncrement();
  // One frame covers 2.5 cycles of 10 degrees, so the two whole cycles must count as well as the
  // half.
  world.step(0.25f);
  EXPECT_TRUE(near(o.transform().rotation(), Quat::euler(0, 25, 0), 0.05f));
}

TEST(TweenLoopRotation, ping_pong_comes_back_to_the_start) {
  World world;
  SceneObject& o = world.createObject("Rocker");
  Tween::rotateLocal(o, Vec3{0, 0, 40}, 0.5f).setEase(Ease::InOutSine).setLoopPingPong();
  // Two frames are exactly one leg, the far end of the swing; two more bring it back.
  hantu::test::frames(world, 2, 0.25f);
  EXPECT_TRUE(near(o.transform().localRotation(), Quat::euler(0, 0, 40)));
  hantu::test::frames(world, 2, 0.25f);
  EXPECT_TRUE(near(o.transform().localRotation(), Quat::identity()));
}

TEST(TweenLoopDelay, waits_only_before_the_first_cycle) {
  World world;
  SceneObject& o = world.createObject("Looper");
  Tween::moveX(o, 10, 0.5f).setEase(Ease::Linear).setDelay(0.5f).setLoopClamp();
  // These frames use up the delay exactly, so x has not moved yet.
  hantu::test::frames(world, 2, 0.25f);
  EXPECT_EQ(o.transform().position().x, 0);
  for (int i = 0; i < 3; ++i) world.step(0.25f);  // 0.75 s in: a quarter into the second cycle
  // 0.75 s is one and a half cycles, which gives 5. With the delay repeated, the second cycle
  // would not have begun.
  EXPECT_NEAR(o.transform().position().x, 5, 1e-4f);
}

TEST(TweenLoopZeroLength, an_endless_zero_length_loop_does_not_hang_the_frame) {
  World world;
  SceneObject& o = world.createObject("Looper");
  // Counting cycles as elapsed time over duration would divide by zero here.
  Tween::moveX(o, 1, 0.0f).setLoopIncrement();
  hantu::test::frames(world, 3, 0.25f);
  EXPECT_NEAR(o.transform().position().x, 3, 1e-5f);  // one cycle per update
}

}  // namespace

namespace {

TEST(TweenLoopZeroLength, a_vanishingly_short_cycle_neither_hangs_nor_overflows) {
  World world;
  SceneObject& o = world.createObject("Looper");
  int completions = 0;
  // A frame covers about 2.5e29 cycles, more than a 64-bit integer can hold, and far too many to
  // step through one by one. The limit of three must still end the tween at 1 with a single
  // completion.
  Tween::moveX(o, 1, 1e-30f).setLoopClamp(3).setOnComplete([&] { ++completions; });
  Tween::moveZ(o, 1, 1e-30f).setLoopPingPong();
  world.step(0.25f);
  EXPECT_EQ(o.transform().position().x, 1);
  EXPECT_EQ(completions, 1);
  // Covers z too, whose endless ping-pong has no fixed value to expect but must not turn into
  // infinity or NaN.
  EXPECT_TRUE(o.transform().position().isFinite());
}

}  // namespace
