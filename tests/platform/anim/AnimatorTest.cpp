/*
 * Drives one animator in a small world, frame by frame, and checks which state plays, how far it
 * has run, when fades and transitions end, and what its events call. A JSON text becomes the
 * controller, a call such as play or crossFade picks a state, and stepping the world moves time
 * on; the checks then read the animator, the log or the calls a probe component noted. The
 * fixture's world owns the objects, and the tests hold plain pointers into it. Event names in the
 * JSON reach the probe through the entries registered below, so the two must agree.
 */
#include <gtest/gtest.h>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/EventHook.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "TestSupport.h"

using namespace hantu;

namespace {

// Records the operations animation events call on it.
class AnimEventProbe : public Component {
 public:
  // Kept in call order, since tests compare the whole list and so catch a call that is missing,
  // doubled or out of turn.
  std::vector<std::string> calls;
  void hitInt(int v) { calls.push_back("int " + std::to_string(v)); }
  void hitText(std::string s) { calls.push_back("text " + s); }
  // std::to_string writes six decimals, so an argument of 2 is noted as "float 2.000000", which
  // also shows that the int arrived as a float.
  void scale(float v) { calls.push_back("float " + std::to_string(v)); }
  void ping() { calls.push_back("ping"); }
  void hide() { object().setActive(false); }
  // Runs while an event of the old state is still being handled, so the state changes under the
  // animator's feet.
  void replay() { object().getComponent<Animator>()->play("Idle"); }
  // Frees this component, its object and the animator in the middle of their events.
  void unload() { world().unloadScene(); }
};

// A second receiver on the same object, to show an event reaches every component.
class AnimEventEcho : public Component {
 public:
  int pings = 0;
  void ping() { ++pings; }
};

}  // namespace

// The "function" of an event in the JSON is one of these entry names, not the name of the C++
// method.
HANTU_COMPONENT(AnimEventProbe) {
  // Two operations share the name Hit, so the type of the event's argument decides: 7 goes to
  // hitInt, "ludah" to hitText.
  t.entry("Hit", &AnimEventProbe::hitInt);
  t.entry("Hit", &AnimEventProbe::hitText);
  t.entry("Scale", &AnimEventProbe::scale);
  t.entry("Ping", &AnimEventProbe::ping);
  t.entry("Hide", &AnimEventProbe::hide);
  t.entry("Replay", &AnimEventProbe::replay);
  t.entry("Unload", &AnimEventProbe::unload);
}
HANTU_COMPONENT(AnimEventEcho) { t.entry("Ping", &AnimEventEcho::ping); }

namespace {

// Exact binary fractions, so that frame times add up without rounding.
constexpr float kFrame = 0.125f;

// The lengths are whole multiples of kFrame, so a state ends exactly on a frame: Attack's 1.5 s is
// 12 frames. A fade gets its length from the call, from a transition's own duration such as 0.25,
// or from crossFadeSeconds when the caller gives none.
const char* kBoss = R"({
  "crossFadeSeconds": 0.5,
  "defaultState": "Idle",
  "parameters": [{"name": "Stop", "type": "bool"}, {"name": "Arahnya", "type": "float"},
                 {"name": "Mati", "type": "trigger"}],
  "states": [
    {"name": "Idle", "length": 2, "loop": true},
    {"name": "Walk", "length": 1, "loop": true},
    {"name": "Attack", "clip": "Atk_01", "length": 1.5},
    {"name": "Empty"},
    {"name": "Fall", "length": 1}
  ],
  "transitions": [
    {"from": "Attack", "to": "Idle", "exitTime": 1},
    {"from": "Walk", "to": "Idle", "when": [{"parameter": "Stop", "equals": true}], "duration": 0.25},
    {"from": "*", "to": "Fall", "when": [{"parameter": "Mati"}]}
  ]
})";

class AnimatorFixture : public ::testing::Test {
 protected:
  void SetUp() override { use(kBoss); }
  // The object and its animator are made on the first call only. A later call in the same test
  // swaps the controller on the same animator.
  void use(const char* json) {
    if (!model) {
      model = &world.createObject("Model");
      animator = &model->addComponent<Animator>();
    }
    animator->controller = AnimatorController::parse(json, "test.json");
  }
  void frames(int n) {
    hantu::test::frames(world, n, kFrame);
  }

  World world;
  // Null until the first use(), and no longer valid once a test destroys the object or unloads the
  // scene.
  SceneObject* model = nullptr;
  Animator* animator = nullptr;
};

// No frame has run here: the default state and its clip length can be read as soon as the
// controller is set.
TEST_F(AnimatorFixture, starts_in_the_default_state) {
  EXPECT_EQ(animator->currentStateName(), "Idle");
  EXPECT_EQ(animator->currentClipLength(), 2.0f);
  EXPECT_FALSE(animator->isInTransition());
}

// The new state is the current one from the call on, while the fade takes 0.5 s. Three more frames
// make 0.375 s, so it still runs; the fourth completes it. Attack's own time runs during the fade,
// which gives 0.5 of 1.5 s at the end.
TEST_F(AnimatorFixture, cross_fade_switches_the_current_state_and_clip_at_once) {
  frames(2);
  animator->crossFade("Attack", 0.5f);
  EXPECT_EQ(animator->currentStateName(), "Attack");
  EXPECT_EQ(animator->currentClipName(), "Atk_01");
  EXPECT_EQ(animator->currentClipLength(), 1.5f);
  EXPECT_TRUE(animator->isInTransition());
  frames(3);
  EXPECT_TRUE(animator->isInTransition());
  frames(1);  // 0.5 s of fade have run
  EXPECT_FALSE(animator->isInTransition());
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.5f / 1.5f);
}

// Walk stands at 3 · 0.125 = 0.375 s. A restart would put it back to 0 and a fade into itself
// would show in isInTransition(), so the two checks together cover all three calls.
TEST_F(AnimatorFixture, asking_again_for_the_playing_state_changes_nothing) {
  animator->play("Walk");
  frames(3);
  const float before = animator->normalizedTime();
  animator->play("Walk");
  animator->crossFade("Walk", 0.3f);
  animator->crossFadeNormalized("Walk", 0.5f);
  EXPECT_FLOAT_EQ(animator->normalizedTime(), before);
  EXPECT_FALSE(animator->isInTransition());
  // Mid-fade, the state faded to is the one playing: asking for it keeps the fade going.
  animator->crossFade("Attack", 0.5f);
  frames(1);
  animator->crossFade("Attack", 0.5f);
  EXPECT_TRUE(animator->isInTransition());
  EXPECT_FLOAT_EQ(animator->normalizedTime(), kFrame / 1.5f);
}

// The exception to the rule that asking again changes nothing. Kick lasts 0.25 s and three frames
// make 0.375 s, so it has ended but is still the current state. Because it ran out, play() sets it
// back to 0.
TEST_F(AnimatorFixture, a_one_shot_that_ran_out_starts_over_when_asked_again) {
  use(R"({"states": [{"name": "Idle", "length": 1, "loop": true}, {"name": "Kick", "length": 0.25}]})");
  animator->play("Kick");
  frames(3);
  EXPECT_EQ(animator->currentStateName(), "Kick");
  EXPECT_GE(animator->normalizedTime(), 1.0f);
  animator->play("Kick");
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.0f);
}

struct BadName {
  const char* label;
  const char* name;
};

class UnknownStateTest : public AnimatorFixture, public ::testing::WithParamInterface<BadName> {};

// Three rounds through four methods make twelve calls with one bad name, and they share a single
// warning. The count would be 4 if each method kept its own record, and 12 with none.
TEST_P(UnknownStateTest, changes_nothing_and_warns_once) {
  animator->play("Walk");
  frames(2);
  const float before = animator->normalizedTime();
  LogCapture log;
  for (int i = 0; i < 3; ++i) {
    animator->play(GetParam().name);
    animator->crossFade(GetParam().name, 0.2f);
    animator->crossFadeNormalized(GetParam().name, 0.2f);
    animator->playAt(GetParam().name, 0.5f);
  }
  EXPECT_EQ(animator->currentStateName(), "Walk");
  EXPECT_FLOAT_EQ(animator->normalizedTime(), before);
  EXPECT_FALSE(animator->isInTransition());
  EXPECT_EQ(log.count(LogKind::Warning), 1);
  EXPECT_TRUE(log.contains("Model")) << "the line names the object";
}

// GoogleTest accepts only letters, digits and underscores in a test name, so the label is used and
// not the state name, which is empty in one case.
INSTANTIATE_TEST_SUITE_P(Names, UnknownStateTest,
                         ::testing::Values(BadName{"unknown", "Attak"}, BadName{"empty", ""},
                                           BadName{"other_case", "walk"}),
                         [](const auto& info) { return std::string(info.param.label); });

// A missing length is nullopt and not 0, so a caller can tell it from a real number. The state
// keeps its own name although its clip name is empty.
TEST_F(AnimatorFixture, a_state_without_a_clip_has_no_clip_length) {
  animator->play("Empty");
  EXPECT_EQ(animator->currentStateName(), "Empty");
  EXPECT_EQ(animator->currentClipLength(), std::nullopt);
  EXPECT_EQ(animator->currentClipName(), "");
  frames(4);  // counted against one second
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.5f);
}

// The play call, the parameter call and the frame all meet the missing controller, yet one warning
// covers them. The state name is then an empty string, not the last state that played.
TEST_F(AnimatorFixture, without_a_controller_nothing_plays_and_one_line_is_logged) {
  LogCapture log;
  animator->controller.reset();
  animator->play("Idle");
  animator->setBool("Stop", true);
  frames(1);
  EXPECT_EQ(animator->currentStateName(), "");
  EXPECT_EQ(animator->currentClipLength(), std::nullopt);
  EXPECT_EQ(log.count(LogKind::Warning), 1);
}

// Unlike play(), playAt() does not leave the playing state alone: Walk goes from 0.25 to 0.75. The
// new time can be read at once, without a frame in between.
TEST_F(AnimatorFixture, play_at_a_normalised_time_jumps_even_into_the_playing_state) {
  animator->play("Walk");
  frames(2);
  animator->playAt("Walk", 0.75f);
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.75f);
  animator->playAt("Attack", 0.5f);
  EXPECT_EQ(animator->currentStateName(), "Attack");
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.5f);
}

TEST_F(AnimatorFixture, normalised_cross_fade_lasts_a_fraction_of_the_state_faded_from) {
  animator->play("Idle");  // 2 s long: a quarter of it is 0.5 s
  animator->crossFadeNormalized("Walk", 0.25f);
  frames(3);
  EXPECT_TRUE(animator->isInTransition());
  frames(1);
  EXPECT_FALSE(animator->isInTransition());
}

// The exit time is normalised, so 1 means the full 1.5 s. The twelfth frame reaches exactly that,
// and the transition fires within the same frame.
TEST_F(AnimatorFixture, an_exit_time_transition_returns_when_the_clip_ends) {
  animator->play("Attack");
  frames(11);  // 1.375 s of 1.5
  EXPECT_EQ(animator->currentStateName(), "Attack");
  frames(1);
  EXPECT_EQ(animator->currentStateName(), "Idle");
}

// Setting the parameter does not switch the state; the condition is met when the next frame runs.
// The transition lasts 0.25 s, so one frame later the fade is still under way.
TEST_F(AnimatorFixture, a_bool_condition_fades_out_of_its_source_state) {
  animator->play("Walk");
  animator->setBool("Stop", false);
  frames(2);
  EXPECT_EQ(animator->currentStateName(), "Walk");
  animator->setBool("Stop", true);
  EXPECT_TRUE(animator->getBool("Stop"));
  frames(1);
  EXPECT_EQ(animator->currentStateName(), "Idle");
  EXPECT_TRUE(animator->isInTransition());
  // The condition belongs to Walk only: Idle stays with Stop still true.
  frames(4);
  EXPECT_EQ(animator->currentStateName(), "Idle");
}

// The transition to Fall starts from "*", so it applies to Idle as well. A trigger that stayed set
// would send the animator back to Fall within the last two frames.
TEST_F(AnimatorFixture, a_trigger_is_used_up_by_the_transition_it_fires) {
  animator->setTrigger("Mati");
  frames(1);
  EXPECT_EQ(animator->currentStateName(), "Fall");
  animator->play("Idle");
  frames(2);
  EXPECT_EQ(animator->currentStateName(), "Idle");
}

// One warning is for the wrong type and one for the unknown name, each given once although both
// calls are made twice. A refused write leaves the float at 1.5, and reading an unknown bool gives
// false with no further line.
TEST_F(AnimatorFixture, parameters_of_another_type_or_name_are_refused_with_one_line) {
  LogCapture log;
  animator->setFloat("Arahnya", 1.5f);
  EXPECT_FLOAT_EQ(animator->getFloat("Arahnya"), 1.5f);
  for (int i = 0; i < 2; ++i) {
    animator->setBool("Arahnya", true);
    animator->setBool("Nothing", true);
  }
  EXPECT_FLOAT_EQ(animator->getFloat("Arahnya"), 1.5f);
  EXPECT_FALSE(animator->getBool("Nothing"));
  EXPECT_EQ(log.count(LogKind::Warning), 2);
}

// The animator runs on scaled time: twenty frames at scale 0 add nothing to the 2 · 0.125 = 0.25 s
// already played.
TEST_F(AnimatorFixture, time_scale_zero_freezes_the_state) {
  animator->play("Attack");
  frames(2);
  world.time().timeScale = 0;
  frames(20);
  EXPECT_EQ(animator->currentStateName(), "Attack");
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.25f / 1.5f);
}

// The four frames spent disabled are not caught up on enabling, so the state goes on from 0.25 s.
TEST_F(AnimatorFixture, a_disabled_animator_keeps_its_state_and_does_not_advance) {
  animator->play("Attack");
  frames(2);
  animator->setEnabled(false);
  frames(4);
  animator->setEnabled(true);
  EXPECT_EQ(animator->currentStateName(), "Attack");
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.25f / 1.5f);
}

// Takes the path by name: find the type, find its entry, then call it with the argument as a
// value. The CrossFade entry takes just a state name, so the fade length has to come from the
// controller.
TEST_F(AnimatorFixture, entry_points_let_hooks_play_and_cross_fade_by_name) {
  const TypeInfo* type = Registry::instance().find("Animator");
  ASSERT_NE(type, nullptr);
  auto entries = type->findEntries("CrossFade");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_TRUE(callEntry(*animator, *entries[0], std::string("Walk")));
  EXPECT_EQ(animator->currentStateName(), "Walk");
  EXPECT_TRUE(animator->isInTransition());
  frames(4);  // the controller's 0.5 s
  EXPECT_FALSE(animator->isInTransition());
  callEntry(*animator, *type->findEntries("Play")[0], std::string("Attack"));
  EXPECT_EQ(animator->currentStateName(), "Attack");
}

// The count is read after a frame has run, so nothing is said about its value right after
// destroy().
TEST_F(AnimatorFixture, destroyed_animators_leave_the_animation_system) {
  auto* system = world.subsystem<AnimationSystem>();
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->animatorCount(), 1u);
  world.destroy(*model);
  frames(1);
  EXPECT_EQ(system->animatorCount(), 0u);
}

// Animation events -------------------------------------------------------------------------

const char* kEvents = R"({
  "states": [
    {"name": "Idle", "length": 1, "loop": true,
     "events": [{"time": 0, "function": "Ping"}, {"normalizedTime": 0.5, "function": "Hit", "arg": 7}]},
    {"name": "Throw", "length": 0.5,
     "events": [{"time": 0.25, "function": "Hit", "arg": "ludah"},
                {"time": 0.25, "function": "Scale", "arg": 2},
                {"normalizedTime": 1, "function": "Hit", "arg": 9}]},
    {"name": "Hide", "length": 0.5,
     "events": [{"time": 0.125, "function": "Hide"}, {"time": 0.125, "function": "Ping"}]},
    {"name": "Jump", "length": 0.5,
     "events": [{"time": 0.125, "function": "Replay"}, {"time": 0.125, "function": "Ping"}]},
    {"name": "Unload", "length": 0.5,
     "events": [{"time": 0.125, "function": "Unload"}, {"time": 0.125, "function": "Ping"}]},
    {"name": "Lost", "length": 0.5, "events": [{"time": 0, "function": "Nobody"}]},
    {"name": "Wrong", "length": 0.5, "events": [{"time": 0, "function": "Ping", "arg": "x"}]}
  ]
})";

class AnimationEventTest : public AnimatorFixture {
 protected:
  // Takes the place of the base SetUp and does not call it, so kEvents is the first controller the
  // animator gets. That JSON names no default state, and Idle, the first in its list, is the one
  // that plays.
  void SetUp() override {
    use(kEvents);
    probe = &model->addComponent<AnimEventProbe>();
  }
  AnimEventProbe* probe = nullptr;
};

// Idle lasts 1 s, with Ping at its start and Hit at 0.5 s. At 1.0 s one pass ends and the next
// begins in the same moment, where Ping must come once, neither skipped nor doubled.
TEST_F(AnimationEventTest, calls_the_operation_with_its_argument_once_per_pass) {
  frames(4);  // 0.5 s: the start and the middle of the first pass
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"ping", "int 7"}));
  frames(4);  // 1.0 s: the second pass begins exactly now
  frames(4);
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"ping", "int 7", "ping", "int 7"}));
}

// The second frame reaches 0.25 s, where Hit comes before Scale because events of the same time
// keep their JSON order. The fourth reaches the end at 0.5 s, and the frames after it must add
// nothing.
TEST_F(AnimationEventTest, picks_the_overload_that_fits_and_converts_ints_to_reals) {
  animator->play("Throw");
  frames(2);
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"text ludah", "float 2.000000"}));
  frames(2);  // the end of a one-shot raises its last event once
  frames(4);
  EXPECT_EQ(probe->calls.back(), "int 9");
  EXPECT_EQ(probe->calls.size(), 3u);
}

// The steps end at 0.3 s and 0.6 s, so no event time is met exactly. An event is due once a frame
// passes its time: the first step takes both at 0.25 s, the second the one at 0.5 s.
TEST_F(AnimationEventTest, a_long_frame_raises_every_event_it_passes_in_order) {
  animator->play("Throw");
  world.step(0.3f);
  world.step(0.3f);
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"text ludah", "float 2.000000", "int 9"}));
}

TEST_F(AnimationEventTest, reaches_every_component_of_the_object) {
  auto& echo = model->addComponent<AnimEventEcho>();
  frames(1);
  EXPECT_EQ(echo.pings, 1);
  EXPECT_EQ(probe->calls, std::vector<std::string>{"ping"});
}

// The echo sits on a child of the model and has a matching Ping entry, so this would fail if
// events were passed down the hierarchy.
TEST_F(AnimationEventTest, does_not_reach_components_of_other_objects) {
  SceneObject& child = world.createObject("Child", &model->transform());
  auto& echo = child.addComponent<AnimEventEcho>();
  frames(1);
  EXPECT_EQ(echo.pings, 0);
}

// Nobody is not registered at all, while Ping exists but takes no argument, so "x" does not fit
// it. Each gives one warning, and going back to Lost raises its event again without a third.
TEST_F(AnimationEventTest, an_event_no_operation_takes_warns_once) {
  LogCapture log;
  animator->play("Lost");
  frames(1);
  animator->play("Wrong");
  frames(1);
  animator->playAt("Lost", 0);
  frames(1);
  EXPECT_TRUE(probe->calls.empty());
  EXPECT_EQ(log.count(LogKind::Warning), 2);
  EXPECT_TRUE(log.contains("Nobody"));
}

// Hide and Ping are both due at 0.125 s. Once Hide has switched the object off, Ping is dropped,
// and after reactivation that moment counts as passed while the state itself is kept.
TEST_F(AnimationEventTest, an_event_that_deactivates_the_object_drops_the_rest_of_the_frame) {
  animator->play("Hide");
  frames(1);
  EXPECT_FALSE(model->activeInHierarchy());
  model->setActive(true);
  frames(1);
  EXPECT_TRUE(probe->calls.empty()) << "the other event of that moment is not raised late";
  EXPECT_EQ(animator->currentStateName(), "Hide");
}

// Replay starts Idle from inside Jump's event, so Jump's Ping of the same moment is dropped.
// Idle's own Ping at time 0 waits for the next frame, which is why the list is first empty and
// then holds one.
TEST_F(AnimationEventTest, an_event_that_changes_state_ends_the_old_pass) {
  animator->play("Jump");
  frames(1);
  EXPECT_EQ(animator->currentStateName(), "Idle");
  EXPECT_TRUE(probe->calls.empty());
  frames(1);
  EXPECT_EQ(probe->calls, std::vector<std::string>{"ping"}) << "Idle's event at its start";
}

// Throw stands at 0.125 s when the fade begins, and the next frame takes it to 0.25 s, where both
// its events are due. Idle's Ping falls in that frame too and comes after those of the state faded
// from.
TEST_F(AnimationEventTest, the_state_faded_from_still_raises_its_events) {
  animator->play("Throw");
  frames(1);
  animator->crossFade("Idle", 0.5f);
  frames(1);
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"text ludah", "float 2.000000", "ping"}));
}

// The second animator gives the system another entry that vanishes while the frame is running.
// After the unload every object pointer and reference in this test is dead, so the checks ask only
// the world. The last two frames show that the emptied world can still be stepped.
TEST_F(AnimationEventTest, an_event_that_unloads_the_scene_stops_at_once) {
  SceneObject& other = world.createObject("Other");
  auto& otherAnimator = other.addComponent<Animator>();
  otherAnimator.controller = animator->controller;
  animator->play("Unload");
  frames(1);
  EXPECT_EQ(world.objectCount(), 0u);
  EXPECT_EQ(world.subsystem<AnimationSystem>()->animatorCount(), 0u);
  frames(2);
}

}  // namespace
