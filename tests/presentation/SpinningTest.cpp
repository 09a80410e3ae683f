// Spins per frame and per physics step, and the drifting, resizing, restarting mover.
#include "../game/GameFixture.h"
#include "platform/physics/PhysicsWorld.h"
#include "presentation/SimpleMover.h"
#include "presentation/r_rotation.h"
#include "TestSupport.h"

using namespace game;
using namespace game::test;
using hantu::Quat;
using hantu::Vec3;
using nlohmann::json;

namespace {

// The type is written after the copy, so it wins over a type among the fields. Callers pass only
// what differs, and the rotation is in Euler degrees.
json spinner(const std::string& name, const json& fields, Vec3 rotation = {}) {
  json c = fields;
  c["type"] = "r_rotation";
  return {{"name", name}, {"rotation", {rotation.x, rotation.y, rotation.z}}, {"components", {c}}};
}

// Text other than "x" or "y" falls through to forward, so "Z" and "" would give the z axis too.
// Callers must ask only about an axis that is meant to turn.
Vec3 axisOf(const std::string& arah) {
  if (arah == "x") return Vec3::right();
  if (arah == "y") return Vec3::up();
  return Vec3::forward();
}

class Spinning : public GameFixture {
 protected:
  uint64_t physicsSteps() { return world.need<hantu::PhysicsWorld>().stepCount(); }
};

// Thirty frames at 2 degrees make 60 at either frame length. A spin scaled by time would turn
// twice as far in the second batch, whose frames last twice as long.
TEST_F(Spinning, rotasi_adds_a_fixed_step_every_frame_whatever_the_frame_time) {
  load(json::array({{{"name", "Koin"}, {"components", {{{"type", "Rotasi"}, {"Value", {0, 2, 0}}}}}}}));
  // Read after the load, so a turn made by the load's own frame is not counted. The 120 degrees
  // added here stay well short of a full circle, so the Euler angle does not wrap.
  const float y0 = object("Koin").transform().eulerAngles().y;
  frames(30, 1.0f / 60);
  EXPECT_NEAR(object("Koin").transform().eulerAngles().y, y0 + 60, 1e-3f);
  frames(30, 1.0f / 30);
  EXPECT_NEAR(object("Koin").transform().eulerAngles().y, y0 + 120, 1e-3f);
}

struct AxisCase {
  const char* arah;
  bool turns;
};

class SpinAxis : public Spinning, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(SpinAxis, r_rotation_turns_about_its_own_axis_by_degrees_per_second_of_physics) {
  const AxisCase& c = GetParam();
  const Vec3 tilt{0, 90, 30};  // so its own axes are not the world's
  load(json::array({spinner("Baling", {{"nilai", 90}, {"arah", c.arah}}, tilt)}));
  const Quat start = object("Baling").transform().rotation();
  const uint64_t before = physicsSteps();
  frames(60, 1.0f / 60);
  // The steps are counted instead of assumed, because 60 frames of 1/60 s need not fill exactly 50
  // steps of 0.02 s. With 50 steps the sum is 50 * 0.02 * 90 = 90 degrees.
  const float degrees = static_cast<float>(physicsSteps() - before) * 0.02f * 90;
  ASSERT_GT(degrees, 0);
  // Multiplying on the right turns about the object's own axis. On the left it would turn about
  // the world's, and the tilt makes the two results differ.
  const Quat expected = c.turns ? start * Quat::angleAxis(degrees, axisOf(c.arah)) : start;
  EXPECT_LT(Quat::angle(object("Baling").transform().rotation(), expected), 1e-2f);
}

// The last two cases pin the match as exact: a capital letter or an empty axis leaves the object
// still.
INSTANTIATE_TEST_SUITE_P(Axes, SpinAxis,
                         ::testing::Values(AxisCase{"x", true}, AxisCase{"y", true}, AxisCase{"z", true},
                                           AxisCase{"Z", false}, AxisCase{"", false}),
                         [](const auto& info) {
                           // GoogleTest rejects an empty name suffix, so the empty axis needs a
                           // word, and "Z" gets a name that differs from "z" by more than its
                           // case.
                           std::string a = info.param.arah;
                           return a.empty() ? std::string("none") : a == "Z" ? std::string("capital_z") : a;
                         });

TEST_F(Spinning, a_random_r_rotation_picks_a_whole_speed_of_300_to_699_and_a_direction_only_about_z) {
  json spinners = json::array();
  for (int i = 0; i < 40; ++i) {
    // These names have to come out as Z0, X0 and so on, since the loop below rebuilds them with
    // std::to_string.
    spinners.push_back(spinner(hantu::test::numbered("Z", i), {{"nilai", 1}, {"arah", "z"}, {"random", true}}));
    spinners.push_back(spinner(hantu::test::numbered("X", i), {{"nilai", 1}, {"arah", "x"}, {"random", true}}));
  }
  load(spinners);
  const uint64_t before = physicsSteps();
  frames(1, 0.02f);
  // The expected rotation is built from identity with this time alone, so it relies on no physics
  // step having turned the objects before the count began.
  const float dt = static_cast<float>(physicsSteps() - before) * 0.02f;
  ASSERT_GT(dt, 0);
  int backwards = 0;
  for (int i = 0; i < 40; ++i) {
    for (const char* axis : {"Z", "X"}) {
      auto& r = *object(axis + std::to_string(i)).getComponent<r_rotation>();
      EXPECT_GE(r.nilai, 300);
      EXPECT_LE(r.nilai, 699);
      // The cast to int drops any fraction, so the comparison holds for whole speeds only.
      EXPECT_EQ(r.nilai, static_cast<float>(static_cast<int>(r.nilai)));
      ASSERT_TRUE(r.rand == 0 || r.rand == 1);
      // Both axes draw rand, but only the z spinners obey it. At speed 500, one step of 0.02 s
      // turns 10 degrees, or -10 for a z spinner with rand at 1.
      const bool back = axis[0] == 'Z' && r.rand == 1;
      backwards += back;
      const Quat expected = Quat::angleAxis(back ? -dt * r.nilai : dt * r.nilai, axisOf(axis[0] == 'Z' ? "z" : "x"));
      EXPECT_LT(Quat::angle(object(axis + std::to_string(i)).transform().rotation(), expected), 1e-2f) << axis << i;
    }
  }
  // An even draw sends about 20 of the 40 back, so these wide bounds catch a direction that is
  // stuck without failing on ordinary chance.
  EXPECT_GT(backwards, 5) << "about z some spin the other way";
  EXPECT_LT(backwards, 35);
}

// Position and scale are fixed because the drift test expects exactly these values in startPos and
// startYsize.
json mover(const std::string& name, const json& fields, Vec3 rotation = {}) {
  json c = fields;
  c["type"] = "SimpleMover";
  return {{"name", name},
          {"position", {1, 2, 3}},
          {"rotation", {rotation.x, rotation.y, rotation.z}},
          {"scale", {2, 2, 2}},
          {"components", {c}}};
}

// Both tangents equal the slope between the keys, which makes the curve a straight line: its value
// at 0.25 is 0.25. The expected scales can then be worked out by hand.
json rampCurve() {
  return {{"keys", {{{"time", 0}, {"value", 0}, {"inTangent", 1}, {"outTangent", 1}},
                    {{"time", 1}, {"value", 1}, {"inTangent", 1}, {"outTangent", 1}}}}};
}

TEST_F(Spinning, simple_mover_drifts_in_its_own_axes_grows_by_its_curve_and_starts_over_past_its_time) {
  load(json::array({mover("Kunang", {{"curve", rampCurve()}, {"MoveTime", 1}, {"speed", 0.5}}, {0, 90, 0})}));
  // The load's frame already moved it once (at 1/60 s); start counting from a clean state.
  auto& m = *object("Kunang").getComponent<SimpleMover>();
  hantu::Transform& t = object("Kunang").transform();
  EXPECT_EQ(m.startPos, (Vec3{1, 2, 3}));
  EXPECT_FLOAT_EQ(m.startYsize, 2);
  EXPECT_FLOAT_EQ(m.rnd, 0);
  EXPECT_EQ(m.trans.object(), &object("Kunang"));
  t.setPosition(m.startPos);
  m.curTime = 0;
  for (int k = 1; k <= 4; ++k) {
    frames(1, 0.25f);
    // The speed is a distance per frame, not per second: four frames move 4 * 0.5 = 2 units, where
    // scaling by 0.25 s would give 0.5.
    EXPECT_NEAR(t.position().x, 1 + 0.5f * k, 1e-4f) << "forward is +x once turned; frame " << k;
    EXPECT_NEAR(t.position().z, 3, 1e-4f);
    // At k = 3 the curve gives 0.75, times the starting height 2, so 1.5. At k = 4 the clock
    // equals MoveTime without a restart, so only a time past it starts over.
    EXPECT_NEAR(t.localScale().x, 0.25f * k * 2, 1e-4f) << "curve at " << 0.25f * k << " times the starting height";
    EXPECT_NEAR(t.localScale().z, t.localScale().y, 1e-6f);
  }
  frames(1, 0.25f);  // 1.25 s is past the time: back at the start
  EXPECT_NEAR(distance(t.position(), m.startPos), 0, 1e-5f);
  EXPECT_FLOAT_EQ(m.curTime, 0);
  frames(5, 0.25f);
  EXPECT_NEAR(distance(t.position(), m.startPos), 0, 1e-5f) << "a period of five frames again";
}

TEST_F(Spinning, simple_mover_with_no_random_factor_restarts_on_the_first_frame_past_its_time) {
  load(json::array({mover("Daun", {{"curve", rampCurve()}, {"MoveTime", 10}, {"speed", 0.01}})}));
  auto& m = *object("Daun").getComponent<SimpleMover>();
  std::vector<int> restarts;
  for (int frame = 1; frame <= 1900; ++frame) {
    frames(1, 1.0f / 60);
    // The clock is exactly zero only on a frame that restarted, since each other frame adds 1/60
    // s.
    if (m.curTime == 0) restarts.push_back(frame);
  }
  // Restarts fall near frames 600, 1200 and 1800, and a fourth would need about 2400. The period
  // is measured between restarts because the load's frame shortens the first one.
  ASSERT_EQ(restarts.size(), 3u);
  // 600 frames of 1/60 s make 10 s, give or take the last bit of the sum.
  const int period = restarts[1] - restarts[0];
  EXPECT_TRUE(period == 600 || period == 601) << period;
  EXPECT_EQ(restarts[2] - restarts[1], period) << "the same period every time";
}

TEST_F(Spinning, simple_mover_draws_its_extra_time_between_zero_and_the_random_factor) {
  json movers = json::array();
  for (int i = 0; i < 30; ++i) movers.push_back(mover(hantu::test::numbered("M", i), {{"curve", rampCurve()}, {"RandomFactorScale", 2}}));
  load(movers);
  // Both start outside the range 0 to 2, so the first draw replaces them.
  float lowest = 3, highest = -1;
  for (int i = 0; i < 30; ++i) {
    const float r = object(hantu::test::numbered("M", i)).getComponent<SimpleMover>()->rnd;
    lowest = std::min(lowest, r);
    highest = std::max(highest, r);
  }
  EXPECT_GE(lowest, 0);
  EXPECT_LE(highest, 2);
  EXPECT_GT(highest - lowest, 0.5f);
}

TEST_F(Spinning, simple_mover_puts_a_curve_written_out_of_order_right_and_says_so) {
  // The key at time 1 stands before the key at time 0, which breaks the rising order that isSorted
  // checks after the load.
  json curve = {{"keys", {{{"time", 1}, {"value", 1}}, {{"time", 0}, {"value", 0}}}}};
  load(json::array({mover("Daun", {{"curve", curve}})}));
  EXPECT_TRUE(log.contains("Daun:SimpleMover")) << "one line naming the object and component";
  EXPECT_TRUE(object("Daun").getComponent<SimpleMover>()->curve.isSorted());
}

}  // namespace
