/*
 * Checks how scenario text becomes a Scenario, without running a frame. Text goes through parse(),
 * which hands parseScenario a JSON value and a file path, and the tests then read the resulting
 * fields. The functions that turn frames into times and times into frames are tested on their own
 * first, since the order of the steps and the last frame follow from them. Refusals are a table of
 * bad texts, each with a piece of the message it must raise.
 */
#include "app/Scenario.h"

#include <gtest/gtest.h>

#include "app/RunnerFixtures.h"

namespace hantu::runner_test {
namespace {

using Json = nlohmann::json;

// Json::parse runs first, so the text must be valid JSON; a syntax error would raise the JSON
// library's own exception, not a ScenarioError. The path is seen again in Scenario::folder, which
// holds its parent, "tests".
Scenario parse(const std::string& text) { return parseScenario(Json::parse(text), "tests/x.json"); }

TEST(FrameClock, frame_times_are_multiples_of_dt_rounded_to_float) {
  EXPECT_EQ(frameTime(0, 0.016666667), 0.0f);
  EXPECT_EQ(frameTime(90, 0.016666667), 1.5f);
  EXPECT_EQ(frameTime(90, 1.0 / 60.0), 1.5f);
  EXPECT_EQ(frameTime(3, 0.02), 0.06f);
}

struct AtCase {
  double at;
  double dt;
  uint64_t frame;
};

class StepFrames : public ::testing::TestWithParam<AtCase> {};

TEST_P(StepFrames, a_step_runs_on_the_first_frame_at_or_after_its_time) {
  EXPECT_EQ(frameAt(GetParam().at, GetParam().dt), GetParam().frame) << GetParam().at << " " << GetParam().dt;
}

// A negative time clamps to frame 0. The last row shows that a bare ceil of at / dt is not enough:
// 0.30000001 / 0.1 is just over 3 and would give 4, but as floats this time and the time of frame
// 3 are equal, about 0.300000012.
const AtCase kAtCases[] = {
    {-1.0, 0.02, 0},       {0.0, 0.02, 0},         {0.001, 0.02, 1},          {0.02, 0.02, 1},
    {0.021, 0.02, 2},      {1.5, 0.016666667, 90}, {1.5, 1.0 / 60.0, 90},     {0.1, 1.0 / 60.0, 6},
    {0.5, 0.016666667, 30}, {1.0, 0.1, 10},        {0.30000001, 0.1, 3},
};
INSTANTIATE_TEST_SUITE_P(Clock, StepFrames, ::testing::ValuesIn(kAtCases));

// With dt 0.1 the times 0.5, 0.2 and 0.0 become frames 5, 2 and 0. B and C then share frame 2 and
// must keep their file order, so the sort has to be stable.
TEST(ScenarioParse, steps_run_by_frame_then_in_file_order) {
  Scenario s = parse(R"({"dt": 0.1, "steps": [
      {"at": 0.5, "print": "A.active"},
      {"frame": 2, "print": "B.active"},
      {"at": 0.2, "print": "C.active"},
      {"at": 0.0, "print": "D.active"}]})");
  ASSERT_EQ(s.steps.size(), 4u);
  EXPECT_EQ(s.steps[0].path.text, "D.active");
  EXPECT_EQ(s.steps[1].path.text, "B.active");
  EXPECT_EQ(s.steps[2].path.text, "C.active");
  EXPECT_EQ(s.steps[3].path.text, "A.active");
  EXPECT_EQ(s.steps[3].frame, 5u);
  // number is the 1-based place in the file and survives the sorting, so a message can point at
  // the step as written. A is first in the file and last to run.
  EXPECT_EQ(s.steps[3].number, 1u);
  // Without "until" the run ends with the last step's frame.
  EXPECT_EQ(s.lastFrame, 5u);
}

TEST(ScenarioParse, reads_every_top_level_setting) {
  Scenario s = parse(R"({"scene": "Game", "seed": 7, "dt": 0.02, "until": 1.0,
      "store": {"duit": 500, "SkinPocong1": "Mantap", "score": 3.0},
      "ads": {"rewardedAvailable": false},
      "objects": [{"name": "Extra"}]})");
  EXPECT_EQ(s.scene, "Game");
  EXPECT_EQ(s.seed, 7u);
  EXPECT_DOUBLE_EQ(s.dt, 0.02);
  // until / dt = 1.0 / 0.02 = 50.
  EXPECT_EQ(s.lastFrame, 50u);
  ASSERT_EQ(s.store.size(), 3u);
  // In key order, as the JSON library keeps objects.
  EXPECT_EQ(s.store[0].first, "SkinPocong1");
  EXPECT_EQ(std::get<std::string>(s.store[0].second), "Mantap");
  // Keys compare by byte, so the capital S comes before d and s.
  EXPECT_EQ(s.store[1].first, "duit");
  EXPECT_EQ(std::get<int>(s.store[1].second), 500);
  // 3.0 is written as a real but has no fraction, so it is stored as the int 3; 1.5 is refused, as
  // kBad shows.
  EXPECT_EQ(std::get<int>(s.store[2].second), 3);
  EXPECT_FALSE(s.ads.rewardedAvailable);
  // Not given in the text: a partial "ads" object leaves its other settings at their defaults.
  EXPECT_TRUE(s.ads.watchToEnd);
  EXPECT_EQ(s.objects.size(), 1u);
  EXPECT_EQ(s.folder, "tests");
}

TEST(ScenarioParse, defaults_to_one_sixtieth_of_a_second_and_frame_zero) {
  Scenario s = parse("{}");
  EXPECT_DOUBLE_EQ(s.dt, 1.0 / 60.0);
  // With neither steps nor "until" there is nothing to run for, so the last frame is 0.
  EXPECT_EQ(s.lastFrame, 0u);
  EXPECT_TRUE(s.scene.is_null());
}

// A bare text is short for status 200 with that body; an object without "body" gets an empty one.
TEST(ScenarioParse, served_files_are_texts_or_a_status_with_a_body) {
  Scenario s = parse(R"({"serve": {"/tavrodev/data.txt": "B\nA\n", "/rusak": {"status": 503}}})");
  ASSERT_EQ(s.serve.size(), 2u);
  EXPECT_EQ(s.serve["/tavrodev/data.txt"].status, 200);
  EXPECT_EQ(s.serve["/tavrodev/data.txt"].body, "B\nA\n");
  EXPECT_EQ(s.serve["/rusak"].status, 503);
  EXPECT_EQ(s.serve["/rusak"].body, "");
}

TEST(ScenarioParse, reads_input_steps) {
  Scenario s = parse(R"({"steps": [
      {"frame": 1, "input": {"joystick": [0.0, 1.0]}},
      {"frame": 1, "input": {"key": "Space", "press": "tap"}},
      {"frame": 1, "input": {"pointer": [0.5, 0.25], "press": "down"}},
      {"frame": 1, "input": {"drag": [12, -3], "joystick": null}}]})");
  ASSERT_EQ(s.steps.size(), 4u);
  EXPECT_EQ(s.steps[0].input.joystick->y, 1.0f);
  EXPECT_EQ(s.steps[1].input.key, Key::Space);
  EXPECT_EQ(s.steps[1].input.press, Press::Tap);
  EXPECT_EQ(s.steps[2].input.pointer->y, 0.25f);
  // press is one field that serves both the key and the pointer, so a step can carry one of the
  // two.
  EXPECT_EQ(s.steps[2].input.press, Press::Down);
  // A null joystick means release, which differs from a joystick that is not mentioned, so it has
  // a flag of its own. It may share a step with a drag.
  EXPECT_TRUE(s.steps[3].input.releaseJoystick);
  EXPECT_EQ(s.steps[3].input.drag->x, 12.0f);
}

TEST(ScenarioParse, calls_split_the_entry_point_from_the_target) {
  Scenario s = parse(R"({"steps": [{"at": 0, "call": "Player:RunnerHub.AddScore", "arg": 3}]})");
  EXPECT_EQ(s.steps[0].entry, "AddScore");
  // A single "arg" is wrapped into a list of one, so "arg" and "args" end up in the same form.
  EXPECT_EQ(s.steps[0].value, nlohmann::json::array({3}));
  EXPECT_EQ(s.steps[0].describe(), "step 1 (call Player:RunnerHub.AddScore)");
}

TEST(ScenarioParse, a_call_holds_its_arguments_as_a_list) {
  Scenario s = parse(R"({"steps": [{"at": 0, "call": "Hub:RunnerHub.Grant", "args": ["Bangun", 2]},
                                   {"at": 0, "call": "Hub:RunnerHub.Reset"}]})");
  EXPECT_EQ(s.steps[0].value, nlohmann::json::array({"Bangun", 2}));
  // No arguments give an empty array, not null.
  EXPECT_EQ(s.steps[1].value, nlohmann::json::array());
}

// text is valid JSON that must be refused. fragment is a part of the expected message that shows
// which rule refused it; the rest of the message may change freely.
struct BadScenario {
  const char* text;
  const char* fragment;
};

class InvalidScenarios : public ::testing::TestWithParam<BadScenario> {};

TEST_P(InvalidScenarios, are_refused_with_the_step_or_key_named) {
  try {
    // If parse returns, FAIL reports the text that was wrongly accepted. An exception of another
    // type is not caught below and also fails the test.
    parse(GetParam().text);
    FAIL() << GetParam().text;
  } catch (const ScenarioError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().fragment), std::string::npos) << e.what();
  }
}

// A misspelt key such as "unitl" is an error, not ignored. 1e9 seconds at the default 1/60 is 6e10
// frames, over the cap of 10000000, and 3000000000 is above the 32-bit maximum 2147483647. The
// path ":Nope.X" shows that component types are checked at parse time, while a missing object or
// an unknown entry point comes out when the step runs.
const BadScenario kBad[] = {
    {"[]", "a scenario is a JSON object"},
    {R"({"unitl": 5})", "unknown key 'unitl'"},
    {R"({"scene": 3})", "\"scene\" is a scene name"},
    {R"({"scene": ""})", "\"scene\" is empty"},
    {R"({"objects": {}})", "\"objects\" is an array"},
    {R"({"seed": -1})", "\"seed\" is a whole number"},
    {R"({"seed": 1.5})", "\"seed\" is a whole number"},
    {R"({"dt": 0})", "\"dt\" is a frame time"},
    {R"({"dt": 0.5})", "\"dt\" is a frame time"},
    {R"({"dt": "fast"})", "\"dt\" is a number"},
    {R"({"until": "end"})", "\"until\" is a number"},
    {R"({"until": 1e9})", "more than 10000000 frames"},
    {R"({"store": {"duit": 1.5}})", "'duit' is neither text nor a 32-bit integer"},
    {R"({"store": {"duit": 3000000000}})", "'duit' is neither"},
    {R"({"store": {"flag": true}})", "'flag' is neither"},
    {R"({"ads": {"watchToEnd": 1}})", "watchToEnd is true or false"},
    {R"({"ads": {"always": true}})", "\"ads\" has no key \"always\""},
    {R"({"ads": []})", "\"ads\" is an object"},
    {R"({"serve": ["/a"]})", "\"serve\" is an object"},
    {R"({"serve": {"tavrodev/data.txt": "x"}})", "'tavrodev/data.txt' is not a path starting with '/'"},
    {R"({"serve": {"/a": 3}})", "'/a' is a text or"},
    {R"({"serve": {"/a": {"status": 99}}})", "\"status\" is an HTTP status from 100 to 599"},
    {R"({"serve": {"/a": {"status": 200, "delay": 1}}})", "'/a' has an unknown key 'delay'"},
    {R"({"serve": {"/a": {"body": 5}}})", "\"body\" is a text"},
    {R"({"steps": {}})", "\"steps\" is an array"},
    {R"({"steps": [3]})", "step 1 is not an object"},
    {R"({"steps": [{"at": 0, "print": "A.active"}, {"at": 1, "jump": "A"}]})", "step 2 has an unknown key 'jump'"},
    {R"({"steps": [{"at": 1}]})", "step 1 has no kind"},
    {R"({"steps": [{"at": 1, "print": "A.active", "set": "A.active", "value": true}]})", "more than one kind"},
    {R"({"steps": [{"print": "A.active"}]})", "exactly one of \"at\" and \"frame\""},
    {R"({"steps": [{"at": 1, "frame": 2, "print": "A.active"}]})", "exactly one of"},
    {R"({"steps": [{"frame": -1, "print": "A.active"}]})", "\"frame\" is a whole number"},
    {R"({"steps": [{"frame": 1.5, "print": "A.active"}]})", "\"frame\" is a whole number"},
    {R"({"steps": [{"at": "soon", "print": "A.active"}]})", "\"at\" is a number"},
    {R"({"steps": [{"at": 1, "print": 3}]})", "step 1: the path is a string"},
    {R"({"steps": [{"at": 1, "print": ":Nope.X"}]})", "step 1: there is no component type 'Nope'"},
    {R"({"steps": [{"at": 1, "set": "A.position"}]})", "a set needs a \"value\""},
    {R"({"steps": [{"at": 1, "set": "count:RunnerHub", "value": 1}]})", "a count can only be read"},
    {R"({"steps": [{"at": 1, "print": "A.active", "value": 1}]})", "only a set takes a \"value\""},
    {R"({"steps": [{"at": 1, "print": "A.active", "arg": 1}]})", "only a call takes an \"arg\""},
    {R"({"steps": [{"at": 1, "print": "A.active", "args": [1, 2]}]})", "only a call takes an \"arg\" or \"args\""},
    {R"({"steps": [{"at": 1, "call": "A:RunnerHub.Grant", "arg": 1, "args": [1]}]})", "either \"arg\" (one argument) or \"args\""},
    {R"({"steps": [{"at": 1, "call": "A:RunnerHub.Grant", "args": "Bangun"}]})", "\"args\" is an array of arguments"},
    {R"({"steps": [{"at": 1, "call": "store:duit"}]})", "a call names an entry point"},
    {R"({"steps": [{"at": 1, "call": "Player"}]})", "a call names an entry point"},
    {R"({"steps": [{"at": 1, "call": ":RunnerHub.Slots[0]"}]})", "a call names an entry point"},
    {R"({"steps": [{"at": 1, "input": {}}]})", "\"input\" is an object"},
    {R"({"steps": [{"at": 1, "input": {"mouse": [1, 2]}}]})", "unknown key 'mouse'"},
    {R"({"steps": [{"at": 1, "input": {"joystick": [1]}}]})", "a pair of numbers"},
    {R"({"steps": [{"at": 1, "input": {"key": "Hyper", "press": "tap"}}]})", "no key 'Hyper'"},
    {R"({"steps": [{"at": 1, "input": {"key": "Space"}}]})", "a key needs a \"press\""},
    {R"({"steps": [{"at": 1, "input": {"key": "Space", "press": "hold"}}]})", "\"press\" is \"down\", \"up\" or \"tap\""},
    {R"({"steps": [{"at": 1, "input": {"press": "down"}}]})", "belongs to a \"key\" or a \"pointer\""},
    {R"({"steps": [{"at": 1, "input": {"key": "Space", "pointer": [0, 0], "press": "down"}}]})", "use two steps"},
};
// TEST_P alone runs nothing; this line feeds it the table, so a new row needs no other code.
INSTANTIATE_TEST_SUITE_P(Parse, InvalidScenarios, ::testing::ValuesIn(kBad));

}  // namespace
}  // namespace hantu::runner_test
