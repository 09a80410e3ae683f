/*
 * Exercises tweens end to end: a test starts one through a static Tween call, lets the world step
 * by a chosen number of seconds, then compares the transform, a captured variable or a callback
 * count with a value worked out by hand. Most tests share the object at the origin that
 * TweenFixture owns, while the parameterised ones build a fresh World. Nothing moves between the
 * Tween call and the next step, so the order of creating, changing the object and stepping is
 * often the very thing under test. End values are mostly compared exactly, values on the way with
 * a tolerance.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TweenTestSupport.h"
#include "platform/core/Log.h"

using namespace hantu;
using hantu::tweentest::near;
using hantu::tweentest::TweenFixture;

namespace {

// The hub's counter bar: every change sets the scale to 2 at once and eases it back to 1.
struct CounterBar : Component {
  // Pending changes, set by the test and drained by the next update, so one change starts one
  // pulse.
  int changes = 0;
  void update() override {
    for (; changes > 0; --changes) {
      // The scale has to be 2 before the tween is created, because a tween without a delay reads
      // its start value at creation.
      transform().setLocalScale({2, 2, 2});
      Tween::scale(object(), Vec3{1, 1, 1}, 0.4f).setEase(Ease::OutBack);
    }
  }
};

struct Holder : Component {
  float height = 0;
};

// Starts a slide from a timed sequence, the way panels and bosses do.
struct SlideLater : Component {
  Sequence run() {
    // With quarter-second frames this ends on the second frame, and the tween is created there.
    co_await wait(0.5f);
    Tween::moveX(object(), 10, 1.0f).setEase(Ease::Linear);
    // Keeps the sequence alive long after the slide began, so that stopping it in the test stops
    // something still running.
    co_await wait(10.0f);
  }
};

float scaleX(SceneObject& o) { return o.transform().localScale().x; }

TEST_F(TweenFixture, scale_eases_from_its_start_to_exactly_its_end) {
  Tween::scale(object, Vec3{3, 5, 7}, 1.0f).setEase(Ease::Linear);
  world.step(0.25f);
  EXPECT_TRUE(near(object.transform().localScale(), {1.5f, 2, 2.5f}));
  EXPECT_TRUE(Tween::isTweening(object));
  steps(3, 0.25f);
  EXPECT_EQ(object.transform().localScale(), (Vec3{3, 5, 7}));
  EXPECT_FALSE(Tween::isTweening(object));
}

// Half-way in time, out-quad gives 1 - 0.5 * 0.5 = 0.75, hence 7.5; a linear default would give 5.
TEST_F(TweenFixture, uses_out_quad_when_no_curve_is_chosen) {
  Tween::moveX(object, 10, 1.0f);
  steps(2, 0.25f);
  EXPECT_NEAR(x(), 7.5f, 1e-4f);
}

TEST_F(TweenFixture, every_counter_change_pulses_again_from_scale_two) {
  auto& bar = object.addComponent<CounterBar>();
  // One 0.1 s frame is a quarter of the 0.4 s pulse. Going from 2 to 1 the scale is 2 + (1 - 2) *
  // e, which is 2 - e.
  const float bounce025 = 2 - evaluate(Ease::OutBack, 0.25f);
  bar.changes = 1;
  world.step(0.1f);
  EXPECT_NEAR(scaleX(object), bounce025, 1e-4f);
  world.step(0.1f);

  bar.changes = 1;  // half-way through the first pulse
  world.step(0.1f);
  EXPECT_NEAR(scaleX(object), bounce025, 1e-4f) << "the second pulse must start over from 2";
  world.step(0.1f);  // the first pulse ends this frame; the newer one still wins
  // The second pulse has run 0.2 s of its 0.4 s. The first has just reached its end value 1, and
  // that write must not show.
  EXPECT_NEAR(scaleX(object), 2 - evaluate(Ease::OutBack, 0.5f), 1e-4f);
  world.step(0.1f);
  world.step(0.1f);
  EXPECT_EQ(object.transform().localScale(), (Vec3{1, 1, 1}));
  EXPECT_FALSE(Tween::isTweening(object));
}

// Both tweens advance every frame, but the one created last decides x. At 0.25 s the older one
// stands at 2.5 and the newer at -5, and -5 is seen. Once the newer has ended at 0.5 s, the older
// shows up at 0.75 s with 7.5, as if it had been alone.
TEST_F(TweenFixture, newest_tween_wins_a_shared_property_and_older_ones_keep_running) {
  TweenHandle older = Tween::moveX(object, 10, 1.0f).setEase(Ease::Linear);
  TweenHandle newer = Tween::moveX(object, -10, 0.5f).setEase(Ease::Linear);
  world.step(0.25f);
  EXPECT_NEAR(x(), -5, 1e-4f);
  EXPECT_TRUE(older.isRunning());
  world.step(0.25f);
  EXPECT_NEAR(x(), -10, 1e-4f);
  EXPECT_FALSE(newer.isRunning());
  world.step(0.25f);
  EXPECT_NEAR(x(), 7.5f, 1e-4f) << "the older tween was never cancelled and drives x again";
}

// The start is 2, so a quarter of the way to 10 gives 2 + 8 * 0.25 = 4. Reading the start at the
// first step instead would begin at 6 and give 7.
TEST_F(TweenFixture, start_value_is_read_when_the_tween_is_created) {
  object.transform().setPosition({2, 0, 0});
  Tween::moveX(object, 10, 1.0f).setEase(Ease::Linear);
  object.transform().setPosition({6, 0, 0});
  world.step(0.25f);
  EXPECT_NEAR(x(), 4, 1e-4f);
}

// Until the delay is over the tween writes nothing, so the position set by hand at 0.25 s survives
// the step to 0.45 s. The step to 0.6 s crosses the end of the delay and its remainder already
// counts: 4 + 6 * 0.1 = 4.6.
TEST_F(TweenFixture, a_delayed_tween_reads_its_start_when_the_delay_ends) {
  Tween::moveX(object, 10, 1.0f).setEase(Ease::Linear).setDelay(0.5f);
  world.step(0.25f);
  EXPECT_EQ(x(), 0);
  object.transform().setPosition({4, 0, 0});
  world.step(0.2f);
  EXPECT_EQ(x(), 4);
  world.step(0.15f);  // 0.1 s past the delay
  EXPECT_NEAR(x(), 4.6f, 1e-4f);
}

// Seen from the origin the point lies along +x, and that direction is kept although the object
// moves before the first step. Working out the aim again later would end at forward (0, 0, 1).
TEST_F(TweenFixture, look_at_end_rotation_is_taken_when_the_tween_starts) {
  Tween::lookAt(object, {10, 0, 0}, 0.5f);
  object.transform().setPosition({10, 0, -10});  // from here the point is straight ahead
  steps(3, 0.25f);
  EXPECT_TRUE(near(object.transform().forward(), {1, 0, 0}));
}

// The counterpart with a delay: the aim is worked out after the move to (10, 0, -10), from where
// the point lies along +z. Three frames cover the delay and the duration, 0.5 s together.
TEST_F(TweenFixture, a_delayed_look_at_aims_from_where_the_object_is_when_the_delay_ends) {
  Tween::lookAt(object, {10, 0, 0}, 0.25f).setDelay(0.25f);
  object.transform().setPosition({10, 0, -10});
  steps(3, 0.25f);
  EXPECT_TRUE(near(object.transform().forward(), {0, 0, 1}));
}

// From its own position the object has no direction to look in. The tween must then leave the
// rotation alone, since normalising a zero vector would give values that are not finite.
TEST_F(TweenFixture, look_at_its_own_position_keeps_the_rotation) {
  Quat turned = Quat::euler(0, 30, 0);
  object.transform().setRotation(turned);
  Tween::lookAt(object, object.transform().position(), 0.25f);
  steps(2, 0.25f);
  EXPECT_TRUE(object.transform().rotation().isFinite());
  EXPECT_TRUE(near(object.transform().rotation(), turned));
}

TEST(TweenRotation, takes_the_shorter_way_round) {
  struct Turn {
    // Yaw angles in degrees. From 0 to 270 the short way is 90 degrees backwards, so half-way is
    // -45, written as 315; from 170 to -170 it is 20 degrees forward through 180.
    float fromYaw, toYaw, halfwayYaw;
  };
  for (Turn c : std::vector<Turn>{{350, 10, 0}, {10, 350, 0}, {0, 270, 315}, {45, -45, 0}, {170, -170, 180}}) {
    SCOPED_TRACE("yaw " + std::to_string(c.fromYaw) + " to " + std::to_string(c.toYaw));
    World world;
    SceneObject& o = world.createObject("Spinner");
    o.transform().setEulerAngles({0, c.fromYaw, 0});
    Tween::rotate(o, Vec3{0, c.toYaw, 0}, 1.0f).setEase(Ease::Linear);
    world.step(0.25f);
    world.step(0.25f);
    EXPECT_TRUE(near(o.transform().rotation(), Quat::euler(0, c.halfwayYaw, 0)));
    world.step(0.25f);
    world.step(0.25f);
    EXPECT_TRUE(near(o.transform().rotation(), Quat::euler(0, c.toYaw, 0)));
  }
}

// At 0.6 s the curve is above 1, so the rotation has to go beyond 90 degrees. An interpolation
// clamped to its end would stop at 90; the check against 95 makes sure the chosen moment can tell
// the two apart.
TEST_F(TweenFixture, rotation_follows_an_overshooting_curve_past_its_end) {
  Tween::rotate(object, Quat::euler(0, 90, 0), 1.0f).setEase(Ease::OutBack);
  world.step(0.2f);
  world.step(0.2f);
  world.step(0.2f);
  float expected = 90 * evaluate(Ease::OutBack, 0.6f);
  ASSERT_GT(expected, 95.0f);
  EXPECT_TRUE(near(object.transform().rotation(), Quat::euler(0, expected, 0), 0.05f));
}

// The parent's quarter turn maps local +z to world +x, so local (0, 0, 5) ends at (1 + 5, 2, 3),
// and the two yaws of 90 add up to 180.
TEST_F(TweenFixture, local_rotation_and_position_are_relative_to_the_parent) {
  SceneObject& parent = world.createObject("Parent");
  parent.transform().setPosition({1, 2, 3});
  parent.transform().setRotation(Quat::euler(0, 90, 0));
  object.transform().setParent(&parent.transform(), false);
  Tween::rotateLocal(object, Vec3{0, 90, 0}, 0.25f);
  Tween::moveLocal(object, {0, 0, 5}, 0.25f);
  world.step(0.25f);
  EXPECT_TRUE(near(object.transform().localRotation(), Quat::euler(0, 90, 0)));
  EXPECT_TRUE(near(object.transform().rotation(), Quat::euler(0, 180, 0)));
  EXPECT_TRUE(near(object.transform().position(), {6, 2, 3}));

  // The world-space calls must cancel out the parent: their targets are reached in world terms
  // although the parent is still moved and turned.
  Tween::move(object, {0, 0, 0}, 0.25f);
  Tween::rotate(object, Quat::identity(), 0.25f);
  world.step(0.25f);
  EXPECT_TRUE(near(object.transform().position(), {0, 0, 0}));
  EXPECT_TRUE(near(object.transform().rotation(), Quat::identity()));
}

// One-axis tweens write their axis only; whatever else moves the others (a navigation agent,
// another tween) keeps them.
struct AxisCase {
  // Becomes the last part of the test's name, so it must be unique in the table and made of
  // characters a C++ identifier allows.
  const char* name;
  std::function<TweenHandle(SceneObject&)> start;  // tweens its axis to 11 over 1 s
  // Reads and writes the property in the same space as the tween, world or local. Mixing them
  // would compare different axes, as the parent in the test is turned.
  std::function<Vec3(const Transform&)> read;
  std::function<void(Transform&, Vec3)> write;
  // Index into the vector: 0 is x, 1 is y, 2 is z.
  int axis;
};

Vec3 position(const Transform& t) { return t.position(); }
Vec3 localPosition(const Transform& t) { return t.localPosition(); }
Vec3 localScale(const Transform& t) { return t.localScale(); }
void setPosition(Transform& t, Vec3 v) { t.setPosition(v); }
void setLocalPosition(Transform& t, Vec3 v) { t.setLocalPosition(v); }
void setLocalScale(Transform& t, Vec3 v) { t.setLocalScale(v); }

const std::vector<AxisCase> kAxisCases = {
    {"moveX", [](SceneObject& o) { return Tween::moveX(o, 11, 1); }, position, setPosition, 0},
    {"moveY", [](SceneObject& o) { return Tween::moveY(o, 11, 1); }, position, setPosition, 1},
    {"moveZ", [](SceneObject& o) { return Tween::moveZ(o, 11, 1); }, position, setPosition, 2},
    {"moveLocalX", [](SceneObject& o) { return Tween::moveLocalX(o, 11, 1); }, localPosition, setLocalPosition, 0},
    {"moveLocalY", [](SceneObject& o) { return Tween::moveLocalY(o, 11, 1); }, localPosition, setLocalPosition, 1},
    {"moveLocalZ", [](SceneObject& o) { return Tween::moveLocalZ(o, 11, 1); }, localPosition, setLocalPosition, 2},
    {"scaleX", [](SceneObject& o) { return Tween::scaleX(o, 11, 1); }, localScale, setLocalScale, 0},
    {"scaleY", [](SceneObject& o) { return Tween::scaleY(o, 11, 1); }, localScale, setLocalScale, 1},
    {"scaleZ", [](SceneObject& o) { return Tween::scaleZ(o, 11, 1); }, localScale, setLocalScale, 2},
};

class OneAxisTween : public ::testing::TestWithParam<AxisCase> {};

// In every frame the two other axes get new values before the step, and must come out of it
// unchanged while the tweened axis follows its line. For moveX in frame 1, (1, 111, 112) is
// written and (3.5, 111, 112) expected; by frame 4 x has reached 11.
TEST_P(OneAxisTween, leaves_the_other_axes_to_whatever_else_moves_them) {
  const AxisCase& c = GetParam();
  World world;
  // Under a moved, turned parent, so that world and local axes differ.
  SceneObject& parent = world.createObject("Parent");
  parent.transform().setPosition({5, 1, -2});
  parent.transform().setRotation(Quat::euler(0, 90, 0));
  SceneObject& o = world.createObject("Mover", &parent.transform());
  // Comes before the tween is created, so that its start value is 1 and it has 10 to go.
  c.write(o.transform(), {1, 1, 1});
  c.start(o).setEase(Ease::Linear);
  for (int frame = 1; frame <= 4; ++frame) {
    // Starts from the current values so that the tweened axis is written back as it was; just the
    // other two get new numbers.
    Vec3 others = c.read(o.transform());
    for (int i = 0; i < 3; ++i)
      if (i != c.axis) others[i] = 100.0f + frame * 10 + i;
    c.write(o.transform(), others);
    world.step(0.25f);
    Vec3 now = c.read(o.transform());
    for (int i = 0; i < 3; ++i) {
      float expected = i == c.axis ? 1 + 10 * 0.25f * frame : others[i];
      EXPECT_NEAR(now[i], expected, 1e-3f) << "axis " << i << " after frame " << frame;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Axes, OneAxisTween, ::testing::ValuesIn(kAxisCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenFixture, time_scale_zero_freezes_tweens_and_their_delays) {
  Tween::moveX(object, 10, 1.0f).setEase(Ease::Linear);
  Tween::moveZ(object, 10, 1.0f).setEase(Ease::Linear).setDelay(0.25f);
  Tween::moveY(object, 10, 0.0f);
  world.time().timeScale = 0;
  steps(8, 0.25f);
  EXPECT_EQ(object.transform().position(), (Vec3{0, 0, 0}));
  world.time().timeScale = 1;
  steps(2, 0.25f);
  EXPECT_TRUE(near(object.transform().position(), {5, 10, 2.5f}));
}

TEST_F(TweenFixture, a_tween_that_ignores_time_scale_runs_through_a_pause) {
  Tween::moveX(object, 10, 1.0f).setEase(Ease::Linear).setIgnoreTimeScale();
  world.time().timeScale = 0;
  steps(2, 0.25f);
  EXPECT_NEAR(x(), 5, 1e-4f);
}

// Two frames of 0.25 s count as 0.25 s in total at half scale, so x is at 2.5 rather than 5.
TEST_F(TweenFixture, half_time_scale_runs_tweens_at_half_speed) {
  Tween::moveX(object, 10, 1.0f).setEase(Ease::Linear);
  world.time().timeScale = 0.5f;
  steps(2, 0.25f);
  EXPECT_NEAR(x(), 2.5f, 1e-4f);
}

TEST_F(TweenFixture, a_destroyed_target_ends_its_tweens_quietly) {
  LogCapture log;
  int completions = 0;
  Tween::scale(object, Vec3{2, 2, 2}, 1.0f).setOnComplete([&] { ++completions; });
  // A ping-pong loop has no end of its own, so the count of zero below shows that losing the
  // target is what removed it.
  Tween::moveX(object, 5, 0.5f).setLoopPingPong();
  world.step(0.25f);
  world.destroy(object);
  world.step(0.25f);
  steps(8, 0.25f);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(world.need<TweenSystem>().runningCount(), 0u);
  EXPECT_TRUE(log.lines().empty());
}

// Here the component is destroyed and its object lives on. The callback writes through a raw
// pointer to the holder, so a call after the removal would touch freed memory. Calls are counted
// after the frame of destruction, as that frame may still make one.
TEST_F(TweenFixture, a_value_tween_never_calls_back_into_a_destroyed_owner) {
  auto& holder = object.addComponent<Holder>();
  int calls = 0;
  int completions = 0;
  Tween::value(holder, 0, 5, 1.0f, [&calls, owner = &holder](float v) {
    ++calls;
    owner->height = v;
  }).setOnComplete([&] { ++completions; });
  world.step(0.25f);
  world.destroy(holder);
  world.step(0.25f);  // still there until the end of this frame
  const int callsBeforeRemoval = calls;
  steps(8, 0.25f);
  EXPECT_EQ(calls, callsBeforeRemoval);
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(Tween::isTweening(object));
}

TEST_F(TweenFixture, tweens_keep_running_while_their_object_is_inactive) {
  Tween::moveLocalX(object, 300, 0.5f).setEase(Ease::InBack);
  object.setActive(false);
  steps(2, 0.25f);
  EXPECT_EQ(object.transform().localPosition().x, 300);
}

// The first 2.5 shows that the new tween gets the whole 0.25 s frame in which the sequence created
// it. The step to 5 shows that it belongs to neither the sequence nor the active state of the
// object.
TEST_F(TweenFixture, a_tween_started_by_a_sequence_moves_that_frame_and_outlives_the_sequence) {
  auto& slider = object.addComponent<SlideLater>();
  slider.startSequence(slider.run());
  steps(2, 0.25f);  // the sequence resumes at 0.5 s, then tweens advance in the same frame
  EXPECT_NEAR(x(), 2.5f, 1e-4f);
  slider.stopAllSequences();
  object.setActive(false);
  world.step(0.25f);
  EXPECT_NEAR(x(), 5, 1e-4f);
}

TEST_F(TweenFixture, zero_duration_jumps_to_the_end_on_the_first_update) {
  int completions = 0;
  Tween::moveX(object, 10, 0.0f).setOnComplete([&] { ++completions; });
  // A negative duration is treated like zero.
  Tween::moveZ(object, 10, -1.0f);
  // Creating a tween writes nothing, even with zero duration; the jump waits for the next step.
  EXPECT_EQ(x(), 0);
  world.step(0.016f);
  EXPECT_EQ(object.transform().position(), (Vec3{10, 0, 10}));
  EXPECT_EQ(completions, 1);
}

// The callback reads x itself, so seeing exactly 10 proves the order of write and call. The
// surplus steps after the end would reveal a second call.
TEST_F(TweenFixture, on_complete_runs_once_after_the_end_value_is_written) {
  int calls = 0;
  float seen = -1;
  Tween::moveX(object, 10, 0.5f).setOnComplete([&] {
    ++calls;
    seen = x();
  });
  world.step(0.25f);
  EXPECT_EQ(calls, 0);
  steps(8, 0.25f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seen, 10);
}

// The follow-up is created while tweens are being advanced, and reads its start as 10 because the
// end value has been written by then. It does not move in that same frame, so x is still 10 and
// the full 0.5 s lies ahead.
TEST_F(TweenFixture, on_complete_can_start_the_next_tween) {
  Tween::moveX(object, 10, 0.5f).setEase(Ease::Linear).setOnComplete([&] {
    Tween::moveX(object, 0, 0.5f).setEase(Ease::Linear);
  });
  steps(2, 0.25f);
  EXPECT_EQ(x(), 10);
  EXPECT_TRUE(Tween::isTweening(object));
  world.step(0.25f);
  EXPECT_NEAR(x(), 5, 1e-4f);
  world.step(0.25f);
  EXPECT_EQ(x(), 0);
}

TEST_F(TweenFixture, cancel_stops_a_tween_where_it_is_without_completing) {
  int calls = 0;
  TweenId id = Tween::moveX(object, 10, 1.0f).setEase(Ease::Linear).setOnComplete([&] { ++calls; });
  world.step(0.25f);
  // The result tells whether the id named a running tween, so the second call with the same id
  // returns false.
  EXPECT_TRUE(Tween::cancel(world, id));
  EXPECT_FALSE(Tween::cancel(world, id));
  steps(8, 0.25f);
  EXPECT_NEAR(x(), 2.5f, 1e-4f);
  EXPECT_EQ(calls, 0);
}

// Cancelling by component takes the tweens that component owns. Cancelling by object takes its own
// scale tween and that of the remaining component b, which makes 2; the other object is untouched.
TEST_F(TweenFixture, cancel_all_takes_an_object_with_its_components_or_a_single_component) {
  auto& a = object.addComponent<Holder>();
  auto& b = object.addComponent<Holder>();
  SceneObject& other = world.createObject("B");
  Tween::scale(object, Vec3{2, 2, 2}, 1.0f);
  Tween::value(a, 0, 1, 1.0f, [&a](float v) { a.height = v; });
  Tween::value(b, 0, 1, 1.0f, [&b](float v) { b.height = v; });
  Tween::scale(other, Vec3{2, 2, 2}, 1.0f);

  EXPECT_EQ(Tween::cancelAll(a), 1);
  EXPECT_FALSE(Tween::isTweening(a));
  EXPECT_TRUE(Tween::isTweening(b));
  EXPECT_EQ(Tween::cancelAll(object), 2);
  EXPECT_FALSE(Tween::isTweening(object));
  EXPECT_TRUE(Tween::isTweening(other));
  world.step(0.25f);
  EXPECT_EQ(a.height, 0);
  EXPECT_EQ(b.height, 0);
  EXPECT_EQ(object.transform().localScale(), (Vec3{1, 1, 1}));
}

// Using the unset reference raises an error in the first frame. The step must catch it, report it
// with the object's name and drop the tween, or later frames would report it again; x still
// arriving at 10 shows the neighbour was spared.
TEST_F(TweenFixture, an_error_in_a_callback_is_reported_once_and_drops_only_that_tween) {
  LogCapture log;
  Ref<SceneObject> unset;
  Tween::value(object, 0, 1, 1.0f, [unset](float) { unset->setName("never"); });
  Tween::moveX(object, 10, 0.5f);
  EXPECT_NO_THROW(world.step(0.25f));
  EXPECT_EQ(log.count(LogKind::DesignerError), 1);
  EXPECT_TRUE(log.contains("'A'"));
  steps(4, 0.25f);
  EXPECT_EQ(log.count(LogKind::DesignerError), 1);
  EXPECT_EQ(x(), 10);
}

// The getter supplies 300, so the way to go is -600. A curve value above 1 overshoots: 1.1 would
// give 300 - 660 = -360. The y of the pair has to stay 40, as getter and setter touch x alone.
TEST_F(TweenFixture, custom_tween_reads_through_its_getter_at_start_and_writes_through_its_setter) {
  Vec2 anchored{300, 40};
  Tween::custom<float>(object, [&] { return anchored.x; }, [&](float v) { anchored.x = v; }, -300, 0.5f)
      .setEase(Ease::OutBack);
  world.step(0.25f);
  EXPECT_NEAR(anchored.x, 300 - 600 * evaluate(Ease::OutBack, 0.5f), 1e-3f);
  EXPECT_LT(anchored.x, -300) << "out-back overshoots the end half-way";
  world.step(0.25f);
  EXPECT_EQ(anchored.x, -300);
  EXPECT_EQ(anchored.y, 40);
}

TEST_F(TweenFixture, value_tweens_hand_over_numbers_pairs_and_colours) {
  auto& holder = object.addComponent<Holder>();
  float number = -1;
  Vec2 pair{-1, -1};
  Color colour = Color::white();
  Tween::value(holder, 2, 4, 1.0f, [&](float v) { number = v; }).setEase(Ease::Linear);
  Tween::value2(holder, {0, 10}, {10, 0}, 1.0f, [&](Vec2 v) { pair = v; }).setEase(Ease::Linear);
  Tween::custom<Color>(holder, [&] { return colour; }, [&](Color c) { colour = c; }, Color::clear(), 1.0f)
      .setEase(Ease::Linear);
  // At half time each value is the middle of its ends: 3 between 2 and 4, (5, 5) between the
  // pairs, and 0.5 per channel between white and clear.
  steps(2, 0.25f);
  EXPECT_NEAR(number, 3, 1e-5f);
  EXPECT_NEAR(pair.x, 5, 1e-5f);
  EXPECT_NEAR(pair.y, 5, 1e-5f);
  EXPECT_NEAR(colour.r, 0.5f, 1e-5f);
  EXPECT_NEAR(colour.a, 0.5f, 1e-5f);
  steps(2, 0.25f);
  EXPECT_EQ(number, 4);
  EXPECT_EQ(pair, (Vec2{10, 0}));
  EXPECT_EQ(colour, Color::clear());
}

TEST_F(TweenFixture, a_value_tween_without_a_callback_still_runs_to_completion) {
  LogCapture log;
  int completions = 0;
  Tween::value(object, 0, 1, 0.25f, nullptr).setOnComplete([&] { ++completions; });
  world.step(0.25f);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(log.lines().empty());
}

// A handle may outlive its tween. Setters on it must neither revive the tween nor fire the late
// callback, and they still return something to chain on; a handle that never had a tween reports
// not running.
TEST(TweenHandle, setters_on_an_ended_tween_do_nothing) {
  World world;
  SceneObject& o = world.createObject("A");
  TweenHandle h = Tween::moveX(o, 10, 0.0f);
  world.step(0.25f);
  EXPECT_FALSE(h.isRunning());
  int calls = 0;
  h.setDelay(1).setLoopPingPong().setOnComplete([&] { ++calls; }).setEase(Ease::InBack);
  world.step(0.25f);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(o.transform().position().x, 10);
  EXPECT_FALSE(TweenHandle().isRunning());
}

}  // namespace

namespace {

// Stands in for physics, which delivers trigger contacts from inside its step: a pickup's
// contact pulses the coin counter, and that may be the first tween the world ever sees.
struct ContactDelivery : Subsystem {
  // Sorts before Drawing's 100, so the world has subsystems at both ends of the order when the
  // tween is started.
  int order() const override { return -1; }
  SceneObject* bar = nullptr;
  void physicsStep(World&) override {
    if (!bar) return;
    bar->transform().setLocalScale({2, 2, 2});
    Tween::scale(*bar, Vec3{1, 1, 1}, 0.4f).setEase(Ease::Linear);
    // Delivers the contact once; otherwise a later physics step would set the scale back to 2 and
    // start another pulse.
    bar = nullptr;
  }
};
struct Drawing : Subsystem {
  int order() const override { return 100; }
};

TEST(TweenFirstUse, the_first_tween_may_start_inside_a_physics_contact) {
  World world;
  auto& contacts = world.need<ContactDelivery>();
  world.need<Drawing>();
  SceneObject& bar = world.createObject("Bar");
  contacts.bar = &bar;
  world.step(0.1f);
  // The tween moves in the frame of the contact: 0.1 of 0.4 s is a quarter, so 2 - 0.25 = 1.75.
  // The next 0.3 s complete it.
  EXPECT_NEAR(bar.transform().localScale().x, 1.75f, 1e-4f);
  world.step(0.3f);
  EXPECT_EQ(bar.transform().localScale().x, 1);
}

}  // namespace
