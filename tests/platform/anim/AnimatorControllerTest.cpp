/*
 * Checks how animator controllers are read from JSON: a bad one must fail with an error that names
 * the file and the place in it, a good one must keep its layers, states and defaults apart. The
 * bad cases parse text held in memory and need no asset folder. The last tests go through
 * AssetLibrary and load the project's own controller and clip, so they depend on the source
 * directory being present.
 */
#include <gtest/gtest.h>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/Asset.h"

using namespace hantu;

namespace {

struct BadController {
  const char* label;
  const char* json;
  const char* message;  // a fragment the error must contain
};

// Each row should hold one mistake only, so that the error can have no other cause. Misspellings
// such as "lenght" are deliberate. Where a message fragment contains a path like
// states[0].motion[0].kind, the position is part of what is checked, not just the wording.
const BadController kBad[] = {
    {"not_json", "{", "not valid JSON"},
    {"no_states", R"({"parameters": []})", "missing \"states\""},
    {"empty_states", R"({"states": []})", "at least one state"},
    {"unknown_key", R"({"states": [{"name": "Idle", "lenght": 1}]})", "states[0]: unknown key \"lenght\""},
    {"duplicate_state", R"({"states": [{"name": "A"}, {"name": "A"}]})", "states[1]: a second state named 'A'"},
    {"zero_length", R"({"states": [{"name": "A", "length": 0}]})", "states[0].length"},
    {"events_without_clip", R"({"states": [{"name": "A", "events": []}]})", "plays no clip"},
    {"bad_default", R"({"defaultState": "B", "states": [{"name": "A"}]})", "defaultState: no state named 'B'"},
    {"bad_motion", R"({"states": [{"name": "A", "length": 1, "motion": [{"kind": "wobble"}]}]})",
     "states[0].motion[0].kind: unknown motion 'wobble'"},
    {"zero_axis", R"({"states": [{"name": "A", "length": 1, "motion": [{"kind": "bob", "axis": [0, 0, 0]}]}]})",
     "axis"},
    {"event_outside", R"({"states": [{"name": "A", "length": 1, "events": [{"time": 2, "function": "F"}]}]})",
     "states[0].events[0]: the event's moment lies outside the clip"},
    {"event_two_moments",
     R"({"states": [{"name": "A", "length": 1, "events": [{"time": 0, "normalizedTime": 0, "function": "F"}]}]})",
     "either"},
    {"event_object_arg",
     R"({"states": [{"name": "A", "length": 1, "events": [{"time": 0, "function": "F", "arg": {"object": "X"}}]}]})",
     "an event argument is"},
    {"unknown_parameter_type", R"({"parameters": [{"name": "P", "type": "vector"}], "states": [{"name": "A"}]})",
     "parameters[0].type"},
    {"transition_to_nowhere", R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})",
     "transitions[0].to: no state named 'B'"},
    {"transition_needs_a_reason", R"({"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B"}]})",
     "needs \"when\" conditions or an \"exitTime\""},
    {"condition_unknown_parameter",
     R"({"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B", "when": [{"parameter": "P", "equals": true}]}]})",
     "transitions[0].when[0].parameter: no parameter named 'P'"},
    {"bool_compared_greater",
     R"({"parameters": [{"name": "P", "type": "bool"}], "states": [{"name": "A"}, {"name": "B"}],
         "transitions": [{"from": "A", "to": "B", "when": [{"parameter": "P", "greater": 1}]}]})",
     "a bool condition uses \"equals\""},
    {"layers_and_states", R"({"layers": [{"states": [{"name": "A"}]}], "states": [{"name": "A"}]})",
     "states belong to a layer"},
};

class BadControllerTest : public ::testing::TestWithParam<BadController> {};

TEST_P(BadControllerTest, fails_naming_file_and_key) {
  try {
    // The file name is only a label here, handed in so that the error can repeat it; the text
    // comes from the table.
    AnimatorController::parse(GetParam().json, "animators/Test.json");
    FAIL() << "loaded";
  } catch (const AssetError& e) {
    std::string what = e.what();
    // Searching backwards from position 0 can only match at the very start, so this demands that
    // the message begins with the file name.
    EXPECT_EQ(what.rfind("animators/Test.json", 0), 0u) << what;
    EXPECT_NE(what.find(GetParam().message), std::string::npos) << what;
  }
}

// The labels become part of the test names, so they must be unique and keep to letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Files, BadControllerTest, ::testing::ValuesIn(kBad),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(AnimatorControllerFile, layers_keep_their_own_states_and_defaults) {
  auto c = AnimatorController::parse(R"({"layers": [
      {"name": "Body", "defaultState": "B", "states": [{"name": "A"}, {"name": "B", "length": 1}]},
      {"name": "Face", "weight": 0.5, "states": [{"name": "Blink", "length": 0.2, "loop": true}]}]})",
                                     "x.json");
  // An assert and not an expectation, because the lines below index both layers.
  ASSERT_EQ(c->layers.size(), 2u);
  // The default state is stored as an index into its own layer: "B" is the second state of "Body",
  // hence 1.
  EXPECT_EQ(c->layers[0].defaultState, 1);
  EXPECT_FLOAT_EQ(c->layers[1].weight, 0.5f);
  // The index starts again at 0 in each layer, although "Blink" is the third state in the text as
  // a whole.
  EXPECT_EQ(c->layers[1].findState("Blink"), 0);
}

// The shipped controllers and clips load: a broken asset fails here, not in a scene.
class ShippedAnimationAssets : public ::testing::Test {
 protected:
  // The macro has to be a string literal, since it is joined to "/assets" at compile time. The
  // root is set before each test because the loads below use paths relative to it.
  void SetUp() override { AssetLibrary::instance().setRoot(HANTU_SOURCE_DIR "/assets"); }
};

TEST_F(ShippedAnimationAssets, the_pocong_controller_has_the_states_the_player_plays) {
  auto c = AssetLibrary::instance().load<AnimatorController>("animators/Pocong.json");
  // The states are looked up by name in the first layer, where a negative index means not found.
  // Renaming a state in the asset without changing this list fails here, and the message tells
  // which name is missing.
  for (const char* state : {"Idle", "Jalan", "Lari", "Loncat", "Hitted", "PociKnock", "Mati"})
    EXPECT_GE(c->layers[0].findState(state), 0) << state;
  // The player tests read this parameter by the same name to tell standing from walking.
  EXPECT_GE(c->findParameter("Stop"), 0);
}

TEST_F(ShippedAnimationAssets, the_salto_clip_loads_by_name) {
  auto clip = AssetLibrary::instance().load<AnimationClip>("clips/Salto.json");
  EXPECT_EQ(clip->name, "Salto");
  EXPECT_FALSE(clip->loop);
  // A clip without motion could load without error and still move nothing, so loading alone is not
  // enough.
  EXPECT_FALSE(clip->motion.empty());
}

}  // namespace
