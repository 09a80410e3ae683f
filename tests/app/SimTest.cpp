/*
 * Runs whole scenarios in this process and compares what they print, then tests the pieces around
 * a run. A scenario starts as JSON text, often joined to the shared fixture scene, goes through
 * runScenario, and comes back as a status, JSON output lines and error text. Many expected lines
 * are compared as exact text, so key order and number format are part of what is tested. Tests
 * that need files make their own folder and remove it. The later tests cover the session's data
 * folder, the search for assets and the number formatting of the output lines.
 */
#include "app/Sim.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

#include <unistd.h>

#include "app/Boot.h"
#include "app/RunnerFixtures.h"
#include "app/RunnerScene.h"
#include "platform/core/Log.h"
#include "platform/store/DataFolder.h"

namespace hantu::runner_test {
namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// Output and err are kept apart because a refused scenario writes its message to err and leaves
// the output empty.
struct SimRun {
  int status = -1;
  std::vector<std::string> lines;
  std::string err;
};

// getline drops each newline and yields nothing after a final one, so the size is the number of
// lines printed, and empty output gives an empty vector.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// "inline.json" takes the place of the file name and shows up in messages. The default options
// name no data folder, so such a run starts with a fresh store.
SimRun simulate(const Json& scenario, const SimOptions& options = {}) {
  std::ostringstream out, err;
  SimRun r;
  r.status = runScenario(scenario, "inline.json", options, out, err);
  r.lines = splitLines(out.str());
  r.err = err.str();
  return r;
}

// A scenario over the fixture scene.
Json onFixture(const char* text) {
  Json doc = Json::parse(text);
  // The scene goes in as an object, not a name, so no scene file is needed. It replaces any
  // "scene" in the text; the other keys, "objects" included, stay as they were.
  doc["scene"] = Json::parse(kFixtureScene);
  return doc;
}

// Owns one folder on disk for the life of the object. Declare it before the runs that use it,
// because the destructor deletes the folder with everything inside.
class TempFolder {
 public:
  TempFolder() {
    // mkdtemp overwrites the six X characters in place and creates the folder, so it needs a
    // writable buffer, not a constant. It returns null on failure, and path_ is then empty.
    std::string pattern = (fs::temp_directory_path() / "hantu-simtest-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : "";
  }
  ~TempFolder() {
    // This overload puts a failure into ec where the other one would throw; an exception leaving a
    // destructor would end the program.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  void write(const std::string& name, const std::string& text) const {
    // name may contain folders, as in "scenes/Small.json", and ofstream does not create them.
    fs::create_directories((fs::path(path_) / name).parent_path());
    // The stream is a temporary that closes at the end of the statement, so the text is written
    // out before a run reads it.
    std::ofstream(fs::path(path_) / name) << text;
  }

 private:
  std::string path_;
};

// A path without an object, such as ":RunnerHub.Panel", reads Hub here, although Hub2 has that
// component too. References print as the path of what they point to, an unset one as null. Label
// has no position of its own, so [0,5,0] is its world position, taken from Canvas. The count of 2
// includes the label under the inactive Panel.
TEST(Sim, prints_every_kind_of_value) {
  SimRun r = simulate(onFixture(R"({
    "store": {"duit": 500, "SkinPocong1": "Mantap"},
    "steps": [
      {"frame": 0, "set": "Hub:RunnerHub.Speed", "value": 0.1},
      {"frame": 0, "print": "Hub:RunnerHub.Score"},
      {"frame": 0, "print": "Hub:RunnerHub.Speed"},
      {"frame": 0, "print": ":RunnerHub.Title"},
      {"frame": 0, "print": ":RunnerHub.Offset"},
      {"frame": 0, "print": ":RunnerHub.Slots[0]"},
      {"frame": 0, "print": ":RunnerHub.Slots[0].Teks.text"},
      {"frame": 0, "print": ":RunnerHub.Panel"},
      {"frame": 0, "print": ":RunnerHub.Slots[1].Teks"},
      {"frame": 0, "print": "Canvas/Label.position"},
      {"frame": 0, "print": "static:RunnerHub.Counter"},
      {"frame": 0, "print": "store:duit"},
      {"frame": 0, "print": "store:SkinPocong1"},
      {"frame": 0, "print": "store:score"},
      {"frame": 0, "print": "count:RunnerLabel"},
      {"frame": 0, "print": "Nobody.position"}
    ]})"));
  EXPECT_EQ(r.status, kSimOk) << r.err;
  // A set step writes no line, so Speed's print is its proof: 0.1 comes out, not the longer digits
  // of the float nearest to it. A missing object and a missing store key both print null without
  // an error line.
  std::vector<std::string> want = {
      R"({"t":0,"frame":0,"print":"Hub:RunnerHub.Score","value":5})",
      R"({"t":0,"frame":0,"print":"Hub:RunnerHub.Speed","value":0.1})",
      R"({"t":0,"frame":0,"print":":RunnerHub.Title","value":"Hantu"})",
      R"({"t":0,"frame":0,"print":":RunnerHub.Offset","value":[1,2,3]})",
      R"({"t":0,"frame":0,"print":":RunnerHub.Slots[0]","value":{"Ikon":"Canvas/Icon","Jumlah":2,"Nama":"A","Teks":"Canvas/Label"}})",
      R"({"t":0,"frame":0,"print":":RunnerHub.Slots[0].Teks.text","value":"100"})",
      R"({"t":0,"frame":0,"print":":RunnerHub.Panel","value":"Canvas/Panel"})",
      R"({"t":0,"frame":0,"print":":RunnerHub.Slots[1].Teks","value":null})",
      R"({"t":0,"frame":0,"print":"Canvas/Label.position","value":[0,5,0]})",
      R"({"t":0,"frame":0,"print":"static:RunnerHub.Counter","value":0})",
      R"({"t":0,"frame":0,"print":"store:duit","value":500})",
      R"({"t":0,"frame":0,"print":"store:SkinPocong1","value":"Mantap"})",
      R"({"t":0,"frame":0,"print":"store:score","value":null})",
      R"({"t":0,"frame":0,"print":"count:RunnerLabel","value":2})",
      R"({"t":0,"frame":0,"print":"Nobody.position","value":null})",
      R"({"t":0,"frame":0,"end":true,"store":{"SkinPocong1":"Mantap","duit":500}})",
  };
  EXPECT_EQ(r.lines, want);
}

// Frame 0 is the scene just loaded; frame n's steps run before the world's n-th step.
TEST(Sim, steps_run_at_the_start_of_their_frame) {
  // In file order the steps fall on frames 3, 0, 0, 1 and 1. The print on frame 1 still reads 0
  // and the one on frame 3 reads 2, so a frame's steps come before its world step. Started is 0 on
  // frame 1 too: loading the scene does not change it.
  SimRun r = simulate(Json::parse(R"({
    "dt": 0.1, "until": 0.3,
    "objects": [{"name": "Clock", "components": [{"type": "RunnerTicker", "LogAt": 2}]}],
    "steps": [
      {"at": 0.3, "print": "Clock:RunnerTicker.Frames"},
      {"frame": 0, "print": "Clock:RunnerTicker.Frames"},
      {"frame": 0, "print": "Clock:RunnerTicker.Started"},
      {"at": 0.05, "print": "Clock:RunnerTicker.Frames"},
      {"frame": 1, "print": "Clock:RunnerTicker.Started"}
    ]})"));
  EXPECT_EQ(r.status, kSimOk) << r.err;
  std::vector<std::string> want = {
      R"({"t":0,"frame":0,"print":"Clock:RunnerTicker.Frames","value":0})",
      R"({"t":0,"frame":0,"print":"Clock:RunnerTicker.Started","value":0})",
      R"({"t":0.1,"frame":1,"print":"Clock:RunnerTicker.Frames","value":0})",
      R"({"t":0.1,"frame":1,"print":"Clock:RunnerTicker.Started","value":0})",
      R"({"t":0.2,"frame":2,"log":"tick 2"})",
      R"({"t":0.3,"frame":3,"print":"Clock:RunnerTicker.Frames","value":2})",
      R"({"t":0.3,"frame":3,"end":true,"store":{}})",
  };
  EXPECT_EQ(r.lines, want);
}

TEST(Sim, steps_of_one_frame_run_in_file_order) {
  // 0.5 at the default 1/60 is frame 30. Print, set, print must read 5 and then 10, so sorting by
  // frame must not swap them. Without "until" the run ends on that same frame.
  SimRun r = simulate(onFixture(R"({"steps": [
      {"at": 0.5, "print": "Hub:RunnerHub.Score"},
      {"at": 0.5, "set": "Hub:RunnerHub.Score", "value": 10},
      {"at": 0.5, "print": "Hub:RunnerHub.Score"}]})"));
  ASSERT_EQ(r.lines.size(), 3u) << r.err;
  EXPECT_EQ(r.lines[0], R"({"t":0.5,"frame":30,"print":"Hub:RunnerHub.Score","value":5})");
  EXPECT_EQ(r.lines[1], R"({"t":0.5,"frame":30,"print":"Hub:RunnerHub.Score","value":10})");
  EXPECT_EQ(r.lines[2], R"({"t":0.5,"frame":30,"end":true,"store":{}})");
}

TEST(Sim, calls_run_entry_points_with_their_argument) {
  // Score ends at 5 + 3 + 2 = 10; the call that adds 2 names just the object Hub, and the
  // operation is found on its component. AddSpeed takes the whole number 1 as a real. Ping is
  // reached directly and through the base-class reference Basis, both times on the same component,
  // so Pings is 2.
  SimRun r = simulate(onFixture(R"({"steps": [
      {"frame": 0, "call": "Hub:RunnerHub.AddScore", "arg": 3},
      {"frame": 0, "call": "Hub:RunnerHub.AddSpeed", "arg": 0.25},
      {"frame": 0, "call": "Hub:RunnerHub.AddSpeed", "arg": 1},
      {"frame": 0, "call": ":RunnerHub.SetReady", "arg": true},
      {"frame": 0, "call": ":RunnerHub.Say", "arg": "halo"},
      {"frame": 0, "call": ":RunnerHub.Warn", "arg": "hati-hati"},
      {"frame": 0, "call": "Hub.AddScore", "arg": 2},
      {"frame": 0, "call": "Deriv:RunnerDerived.Ping"},
      {"frame": 0, "call": ":RunnerHub.Basis.Ping"},
      {"frame": 0, "print": "Hub:RunnerHub.Score"},
      {"frame": 0, "print": "Hub:RunnerHub.Speed"},
      {"frame": 0, "print": "Hub:RunnerHub.Ready"},
      {"frame": 0, "print": "Deriv:RunnerBase.Pings"},
      {"frame": 1, "call": ":RunnerHub.Show", "arg": {"object": "Canvas/Panel"}},
      {"frame": 1, "print": "Canvas/Panel.active"},
      {"frame": 1, "call": "Canvas/Panel.SetActive", "arg": false},
      {"frame": 1, "print": "Canvas/Panel.active"},
      {"frame": 1, "call": ":RunnerHub.Finish"},
      {"frame": 1, "print": "Canvas/Panel.active"}]})"));
  EXPECT_EQ(r.status, kSimOk) << r.err;
  // Finish runs the calls in OnDone, where the scene lists one that sets Canvas/Panel active. The
  // panel was turned off just before, so the last true is the work of Finish. The time of frame 1
  // is 1/60 as a float, whose shortest form is 0.016666668.
  std::vector<std::string> want = {
      R"({"t":0,"frame":0,"log":"RunnerHub says halo"})",
      R"({"t":0,"frame":0,"log":"warning: hati-hati"})",
      R"({"t":0,"frame":0,"print":"Hub:RunnerHub.Score","value":10})",
      R"({"t":0,"frame":0,"print":"Hub:RunnerHub.Speed","value":2.75})",
      R"({"t":0,"frame":0,"print":"Hub:RunnerHub.Ready","value":true})",
      R"({"t":0,"frame":0,"print":"Deriv:RunnerBase.Pings","value":2})",
      R"({"t":0.016666668,"frame":1,"print":"Canvas/Panel.active","value":true})",
      R"({"t":0.016666668,"frame":1,"print":"Canvas/Panel.active","value":false})",
      R"({"t":0.016666668,"frame":1,"print":"Canvas/Panel.active","value":true})",
      R"({"t":0.016666668,"frame":1,"end":true,"store":{}})",
  };
  EXPECT_EQ(r.lines, want);
}

// A step that cannot be done says why in one line, and the run goes on.
TEST(Sim, failed_steps_write_error_lines) {
  // These steps pass the parser, which does not look at the scene, and fail when they run. The
  // wrong value in step 2 and the wrong argument in step 6 must leave Score alone, which step 11
  // shows by printing 5.
  SimRun r = simulate(onFixture(R"({"steps": [
      {"frame": 0, "set": "Nobody.position", "value": [1, 2, 3]},
      {"frame": 0, "set": "Hub:RunnerHub.Score", "value": "many"},
      {"frame": 0, "call": "Nobody:RunnerHub.Reset"},
      {"frame": 0, "call": "Hub:RunnerHub.Nope"},
      {"frame": 0, "call": "Hub.Nope"},
      {"frame": 0, "call": "Hub:RunnerHub.AddScore", "arg": "x"},
      {"frame": 0, "call": "Hub:RunnerHub.Show", "arg": {"object": "Nobody"}},
      {"frame": 0, "call": "Hub:RunnerHub.Explode"},
      {"frame": 0, "call": "Hub:RunnerHub.Show"},
      {"frame": 0, "print": "Hub:RunnerHub.Nope"},
      {"frame": 0, "print": "Hub:RunnerHub.Score"},
      {"frame": 0, "call": ":RunnerHub.Slots[1].Teks.Reset"}]})"));
  EXPECT_EQ(r.status, kSimOk) << r.err;
  // Errors found by the runner begin with the step's number and text. Steps 8 and 9 get as far as
  // the game's code, which throws, so their lines name the component and the operation instead. A
  // print that fails, like step 10, writes two lines: null, then the error.
  std::vector<std::string> want = {
      R"({"t":0,"frame":0,"error":"step 1 (set Nobody.position): nothing is at this path"})",
      R"({"t":0,"frame":0,"error":"step 2 (set Hub:RunnerHub.Score): the value: expected an integer, got a string"})",
      R"({"t":0,"frame":0,"error":"step 3 (call Nobody:RunnerHub.Reset): nothing is there to call"})",
      R"({"t":0,"frame":0,"error":"step 4 (call Hub:RunnerHub.Nope): RunnerHub has no entry point 'Nope'"})",
      R"({"t":0,"frame":0,"error":"step 5 (call Hub.Nope): 'Hub' and its components have no operation 'Nope'"})",
      R"({"t":0,"frame":0,"error":"step 6 (call Hub:RunnerHub.AddScore): RunnerHub.AddScore takes an integer, not a string"})",
      R"({"t":0,"frame":0,"error":"step 7 (call Hub:RunnerHub.Show): the argument: no object at 'Nobody'"})",
      R"({"t":0,"frame":0,"error":"Hub:RunnerHub: operation Explode: the hub exploded"})",
      R"({"t":0,"frame":0,"error":"Hub:RunnerHub: operation Show: Show needs an object"})",
      R"({"t":0,"frame":0,"print":"Hub:RunnerHub.Nope","value":null})",
      R"({"t":0,"frame":0,"error":"step 10 (print Hub:RunnerHub.Nope): RunnerHub has no field 'Nope'"})",
      R"({"t":0,"frame":0,"print":"Hub:RunnerHub.Score","value":5})",
      R"({"t":0,"frame":0,"error":"step 12 (call :RunnerHub.Slots[1].Teks.Reset): nothing is there to call"})",
      R"({"t":0,"frame":0,"end":true,"store":{}})",
  };
  EXPECT_EQ(r.lines, want);
}

TEST(Sim, game_code_that_throws_behind_a_property_is_an_error_line) {
  // Here the path is valid and the component's own code throws while the value is read or written.
  // The run must carry on, which the print of length shows.
  SimRun r = simulate(Json::parse(R"({
    "objects": [{"name": "Empty", "components": [{"type": "RunnerLabel"}]}],
    "steps": [
      {"frame": 0, "print": "Empty:RunnerLabel.first"},
      {"frame": 0, "set": "Empty:RunnerLabel.first", "value": "x"},
      {"frame": 0, "print": "Empty:RunnerLabel.length"}]})"));
  EXPECT_EQ(r.status, kSimOk) << r.err;
  ASSERT_EQ(r.lines.size(), 5u);
  EXPECT_EQ(r.lines[0], R"({"t":0,"frame":0,"print":"Empty:RunnerLabel.first","value":null})");
  // The search stops at the colon: the thrown text that follows is left unchecked.
  EXPECT_NE(r.lines[1].find(R"("error":"step 1 (print Empty:RunnerLabel.first): )"), std::string::npos) << r.lines[1];
  EXPECT_NE(r.lines[2].find(R"("error":"step 2 (set Empty:RunnerLabel.first): )"), std::string::npos) << r.lines[2];
  EXPECT_EQ(r.lines[3], R"({"t":0,"frame":0,"print":"Empty:RunnerLabel.length","value":0})");
}

TEST(Sim, steps_due_after_the_last_frame_are_reported) {
  // until / dt is 2 and the step is due at frame 5. The status stays kSimOk, so the error line,
  // written before the end line, is what tells that a step was skipped.
  SimRun r = simulate(onFixture(R"({"dt": 0.1, "until": 0.2, "steps": [
      {"at": 0.5, "print": "Hub.active"}]})"));
  EXPECT_EQ(r.status, kSimOk);
  ASSERT_EQ(r.lines.size(), 2u);
  EXPECT_EQ(r.lines[0],
            R"({"t":0.2,"frame":2,"error":"step 1 (print Hub.active) is due at frame 5, after the last frame 2; it did not run"})");
  EXPECT_EQ(r.lines[1], R"({"t":0.2,"frame":2,"end":true,"store":{}})");
}

TEST(Sim, store_is_filled_before_the_scene_and_dumped_at_the_end) {
  // The steps replace 500 by 150 and add a key, while SkinPocong1 comes through from the prefill.
  // The dump is sorted by byte, so the capitals come before duit.
  SimRun r = simulate(onFixture(R"({
    "store": {"duit": 500, "SkinPocong1": "Mantap"},
    "steps": [
      {"frame": 1, "set": "store:duit", "value": 150},
      {"frame": 1, "set": "store:Tp_1", "value": "Tebuka Mas"},
      {"frame": 1, "print": "store:duit"}]})"));
  EXPECT_EQ(r.status, kSimOk) << r.err;
  ASSERT_EQ(r.lines.size(), 2u);
  EXPECT_EQ(r.lines[0], R"({"t":0.016666668,"frame":1,"print":"store:duit","value":150})");
  EXPECT_EQ(r.lines[1],
            R"({"t":0.016666668,"frame":1,"end":true,"store":{"SkinPocong1":"Mantap","Tp_1":"Tebuka Mas","duit":150}})");
}

TEST(Sim, each_run_starts_with_statics_at_their_initial_values) {
  SimRun first = simulate(onFixture(R"({"steps": [
      {"frame": 0, "set": "static:RunnerHub.Counter", "value": 5},
      {"frame": 0, "print": "static:RunnerHub.Counter"}]})"));
  // Both runs share one process, so a static would carry over unless each run resets it; without
  // the reset this one would print 5.
  SimRun second = simulate(onFixture(R"({"steps": [{"frame": 0, "print": "static:RunnerHub.Counter"}]})"));
  EXPECT_EQ(first.lines[0], R"({"t":0,"frame":0,"print":"static:RunnerHub.Counter","value":5})");
  EXPECT_EQ(second.lines[0], R"({"t":0,"frame":0,"print":"static:RunnerHub.Counter","value":0})");
}

TEST(Sim, each_run_without_a_data_folder_has_a_fresh_store) {
  // This run matters for its side effect alone. The null printed by the next one shows that
  // nothing was carried over.
  simulate(onFixture(R"({"steps": [{"frame": 0, "set": "store:duit", "value": 9}]})"));
  SimRun second = simulate(onFixture(R"({"steps": [{"frame": 0, "print": "store:duit"}]})"));
  EXPECT_EQ(second.lines[0], R"({"t":0,"frame":0,"print":"store:duit","value":null})");
}

TEST(Sim, two_runs_of_one_scenario_print_the_same) {
  // With dt 0.02 the times 0.25, 0.5 and 0.75 give 12.5, 25 and 37.5, so the steps run on frames
  // 13, 25 and 38, with the log line from frame 17 in between.
  Json scenario = onFixture(R"({"dt": 0.02, "until": 1,
    "objects": [{"name": "Clock", "components": [{"type": "RunnerTicker", "LogAt": 17}]}],
    "steps": [
      {"at": 0.25, "call": "Hub:RunnerHub.AddSpeed", "arg": 0.1},
      {"at": 0.5, "print": "Hub:RunnerHub.Speed"},
      {"at": 0.5, "print": "Clock:RunnerTicker.Frames"},
      {"at": 0.75, "set": "Hub.rotation", "value": [10, 20, 30]},
      {"at": 0.75, "print": "Hub.rotation"}]})");
  SimRun a = simulate(scenario), b = simulate(scenario);
  EXPECT_EQ(a.status, kSimOk);
  EXPECT_EQ(a.lines.size(), 5u);  // a log line, three prints, the end
  EXPECT_EQ(a.lines, b.lines);
}

TEST(Sim, input_steps_feed_the_input_system) {
  // The world step of frame 1 takes in that frame's input, so the prints on frame 2 show it. A tap
  // is held for one frame and then released: SpaceHeld goes from true to false, with one press and
  // one release, though no step lets go of the key. The drag also falls back to [0,0] by itself,
  // while the joystick is released with null and the pointer with "up".
  SimRun r = simulate(Json::parse(R"({
    "objects": [{"name": "Probe", "components": [{"type": "RunnerInputProbe"}]}],
    "steps": [
      {"frame": 1, "input": {"joystick": [0.0, 1.0]}},
      {"frame": 1, "input": {"key": "Space", "press": "tap"}},
      {"frame": 1, "input": {"pointer": [0.5, 0.25], "press": "down"}},
      {"frame": 1, "input": {"drag": [12, -3]}},
      {"frame": 2, "print": "Probe:RunnerInputProbe.Joystick"},
      {"frame": 2, "print": "Probe:RunnerInputProbe.Drag"},
      {"frame": 2, "print": "Probe:RunnerInputProbe.Pointer"},
      {"frame": 2, "print": "Probe:RunnerInputProbe.PointerHeld"},
      {"frame": 2, "print": "Probe:RunnerInputProbe.SpaceHeld"},
      {"frame": 2, "input": {"pointer": [0.5, 0.25], "press": "up"}},
      {"frame": 2, "input": {"joystick": null}},
      {"frame": 3, "print": "Probe:RunnerInputProbe.Joystick"},
      {"frame": 3, "print": "Probe:RunnerInputProbe.Drag"},
      {"frame": 3, "print": "Probe:RunnerInputProbe.PointerHeld"},
      {"frame": 3, "print": "Probe:RunnerInputProbe.PointerPresses"},
      {"frame": 3, "print": "Probe:RunnerInputProbe.SpaceHeld"},
      {"frame": 3, "print": "Probe:RunnerInputProbe.SpacePresses"},
      {"frame": 3, "print": "Probe:RunnerInputProbe.SpaceReleases"}]})"));
  EXPECT_EQ(r.status, kSimOk) << r.err;
  std::vector<std::string> values;
  for (const std::string& line : r.lines) {
    Json j = Json::parse(line);
    // The end line carries "store" and no "value", so it is skipped. jsonText turns the values
    // back into text, so that pairs, booleans and numbers fit in one list.
    if (j.contains("value")) values.push_back(jsonText(j["value"]));
  }
  std::vector<std::string> want = {"[0,1]", "[12,-3]", "[0.5,0.25]", "true", "true",
                                   "[0,0]", "[0,0]", "false", "1", "false", "1", "1"};
  EXPECT_EQ(values, want);
}

TEST(Sim, a_scene_that_fails_to_load_ends_the_run_with_status_1) {
  // Loading can fail in three ways here: an unknown component type, a scene name that is not
  // found, and an added object whose reference has no target. Each leaves one error line and no
  // end line, and the print step does not run.
  Json broken = Json::parse(R"({"scene": {"objects": [{"name": "X", "components": [{"type": "Nope"}]}]},
                                "steps": [{"frame": 0, "print": "X.exists"}]})");
  SimRun r = simulate(broken);
  EXPECT_EQ(r.status, kSimSceneFailed);
  ASSERT_EQ(r.lines.size(), 1u);
  EXPECT_NE(r.lines[0].find(R"("error":"the scene was not loaded: the scenario's scene: object 'X': component 'Nope': unknown component type")"),
            std::string::npos)
      << r.lines[0];

  SimRun missing = simulate(Json::parse(R"({"scene": "NoSuchScene"})"));
  EXPECT_EQ(missing.status, kSimSceneFailed);
  ASSERT_EQ(missing.lines.size(), 1u);
  EXPECT_NE(missing.lines[0].find("no scene named 'NoSuchScene'"), std::string::npos) << missing.lines[0];

  // The scene itself loads. The "objects" part fails, because Panel names an object that does not
  // exist.
  SimRun objects = simulate(onFixture(R"({"objects": [{"name": "Y", "components": [{"type": "RunnerHub", "Panel": "Nobody"}]}]})"));
  EXPECT_EQ(objects.status, kSimSceneFailed);
  ASSERT_EQ(objects.lines.size(), 1u);
  EXPECT_NE(objects.lines[0].find("the scenario's objects were not added"), std::string::npos) << objects.lines[0];
}

TEST(Sim, a_failure_that_escapes_a_frame_ends_the_run_with_status_1) {
  // An exception from Explode becomes an error line and the run goes on; this failure comes out of
  // the frame itself. The run stops at frame 2 of 60 and writes no end line.
  SimRun r = simulate(onFixture(R"({"until": 1, "steps": [{"frame": 2, "call": "Hub:RunnerHub.Break"}]})"));
  EXPECT_EQ(r.status, kSimSceneFailed);
  ASSERT_EQ(r.lines.size(), 1u);
  EXPECT_EQ(r.lines[0], R"({"t":0.033333335,"frame":2,"error":"the frame failed: the broken system failed"})");
}

TEST(Sim, fixture_objects_may_refer_to_the_scene) {
  // Added objects resolve their references against the scene, so the scene has to be loaded first.
  // The path then passes through Panel to that object's active flag. The count of 3 is Hub, Hub2
  // and Extra.
  SimRun r = simulate(onFixture(R"({
    "objects": [{"name": "Extra", "components": [{"type": "RunnerHub", "Panel": "Canvas/Panel", "Score": 1}]}],
    "steps": [{"frame": 0, "print": "Extra:RunnerHub.Panel.active"}, {"frame": 0, "print": "count:RunnerHub"}]})"));
  ASSERT_EQ(r.lines.size(), 3u) << r.err;
  EXPECT_EQ(r.lines[0], R"({"t":0,"frame":0,"print":"Extra:RunnerHub.Panel.active","value":false})");
  EXPECT_EQ(r.lines[1], R"({"t":0,"frame":0,"print":"count:RunnerHub","value":3})");
}

TEST(Sim, an_invalid_scenario_exits_with_status_2_naming_the_step) {
  // The scenario is checked as a whole before it runs, so the valid first step prints nothing
  // either. The message goes to err, after the given file name.
  SimRun r = simulate(Json::parse(R"({"steps": [{"at": 0, "print": "A.active"}, {"at": 1, "jump": true}]})"));
  EXPECT_EQ(r.status, kSimBadScenario);
  EXPECT_TRUE(r.lines.empty());
  EXPECT_NE(r.err.find("inline.json: step 2 has an unknown key 'jump'"), std::string::npos) << r.err;
}

TEST(Sim, scenario_files_that_are_not_json_exit_with_status_2) {
  TempFolder dir;
  // The trailing comma and the missing closing brace break the JSON.
  dir.write("bad.json", "{\"steps\": [\n  {\"at\": 1, \"print\": \"A\"},\n]");
  std::ostringstream out, err;
  EXPECT_EQ(runScenarioFile(dir.path() + "/bad.json", {}, out, err), kSimBadScenario);
  EXPECT_TRUE(out.str().empty());
  EXPECT_NE(err.str().find("bad.json: not valid JSON"), std::string::npos) << err.str();

  std::ostringstream out2, err2;
  // A file that does not exist gets the same status with a different message.
  EXPECT_EQ(runScenarioFile(dir.path() + "/none.json", {}, out2, err2), kSimBadScenario);
  EXPECT_NE(err2.str().find("cannot be read"), std::string::npos) << err2.str();
}

TEST(Sim, scene_files_are_found_beside_the_scenario) {
  TempFolder dir;
  dir.write("scenes/Small.json", R"({"name": "Small", "objects": [{"name": "Only", "tag": "Player"}]})");
  // The scene path is resolved from the folder of the scenario file, not from the current
  // directory.
  dir.write("case.json", R"({"scene": "scenes/Small.json", "steps": [{"frame": 0, "print": "Only.tag"}]})");
  std::ostringstream out, err;
  EXPECT_EQ(runScenarioFile(dir.path() + "/case.json", {}, out, err), kSimOk) << err.str();
  // at(0) throws on empty output, so a run that printed nothing fails the test instead of reading
  // out of range.
  EXPECT_EQ(splitLines(out.str()).at(0), R"({"t":0,"frame":0,"print":"Only.tag","value":"Player"})");

  dir.write("missing.json", R"({"scene": "scenes/Gone.json"})");
  std::ostringstream out2, err2;
  // A missing scene file counts as a loading failure, not a bad scenario: the status differs, and
  // the message goes to the output as an error line.
  EXPECT_EQ(runScenarioFile(dir.path() + "/missing.json", {}, out2, err2), kSimSceneFailed);
  EXPECT_NE(out2.str().find("there is no such scene file"), std::string::npos) << out2.str();
}

TEST(Sim, the_data_folder_keeps_the_log) {
  TempFolder dir;
  SimOptions options;
  // This folder does not exist yet; the run creates it.
  options.dataDir = dir.path() + "/data";
  SimRun r = simulate(onFixture(R"({"steps": [{"frame": 0, "call": "Hub:RunnerHub.Say", "arg": "ke berkas"}]})"), options);
  EXPECT_EQ(r.status, kSimOk) << r.err;
  // simulate has returned by now, so the run is over and its log can be read back.
  std::ifstream log(logFilePath(options.dataDir));
  std::stringstream text;
  text << log.rdbuf();
  EXPECT_NE(text.str().find("RunnerHub says ke berkas"), std::string::npos);
}

// With a data folder the store outlives the run; the prefill adds to what it holds.
TEST(Sim, a_data_folder_keeps_the_store_from_run_to_run) {
  TempFolder dir;
  SimOptions options;
  options.dataDir = dir.path() + "/data";
  // Leaves two keys behind, score from the prefill and duit from a step.
  SimRun first = simulate(Json::parse(R"({"store": {"score": 40}, "steps": [
      {"frame": 0, "set": "store:duit", "value": 7}]})"), options);
  EXPECT_EQ(first.status, kSimOk) << first.err;
  EXPECT_TRUE(fs::exists(progressStorePath(options.dataDir)));
  // duit and score come from the first run's file and SkinKunti0 from this prefill, so filling the
  // store adds keys without clearing it.
  SimRun second = simulate(Json::parse(R"({"store": {"SkinKunti0": "Mantap"}, "steps": [
      {"frame": 0, "print": "store:duit"}]})"), options);
  ASSERT_EQ(second.lines.size(), 2u) << second.err;
  EXPECT_EQ(second.lines[0], R"({"t":0,"frame":0,"print":"store:duit","value":7})");
  EXPECT_EQ(second.lines[1], R"({"t":0,"frame":0,"end":true,"store":{"SkinKunti0":"Mantap","duit":7,"score":40}})");
}

// Game code reaches the run's store through Progress, and draws from the seeded generator.
TEST(Sim, the_game_sees_the_runs_store_and_seed) {
  // With %SEED% in it the text is not valid JSON, so it has to go through withSeed before it is
  // parsed.
  const char* text = R"({"seed": %SEED%, "store": {"duit": 500},
    "objects": [{"name": "Dice", "components": [{"type": "RunnerDice"}]}],
    "steps": [
      {"frame": 0, "print": "Dice:RunnerDice.Duit"},
      {"frame": 0, "print": "Dice:RunnerDice.Draw"},
      {"frame": 0, "call": "Dice:RunnerDice.Simpan", "arg": 450}]})";
  auto withSeed = [&](const std::string& seed) {
    std::string s = text;
    // 6 is the length of %SEED% and must change along with it.
    s.replace(s.find("%SEED%"), 6, seed);
    return simulate(Json::parse(s));
  };
  SimRun a = withSeed("1"), b = withSeed("1"), c = withSeed("2");
  ASSERT_EQ(a.lines.size(), 3u) << a.err;
  EXPECT_EQ(a.lines[0], R"({"t":0,"frame":0,"print":"Dice:RunnerDice.Duit","value":500})");
  // Simpan writes through Progress, and the dump shows 450 in place of the prefilled 500, so both
  // work on one store.
  EXPECT_EQ(a.lines[2], R"({"t":0,"frame":0,"end":true,"store":{"duit":450}})");
  EXPECT_EQ(a.lines[1], b.lines[1]);
  // This does not hang on luck: a seed repeats its draw from run to run, so the two values
  // compared are fixed.
  EXPECT_NE(a.lines[1], c.lines[1]);
}

// ads is the JSON for the "ads" key, or empty to leave the key out and test the defaults. The
// other two are the expected values as JSON text, so a boolean and a number can both be compared
// as strings.
struct AdsCase {
  const char* ads;
  const char* available;
  const char* watched;
};

class SimAds : public ::testing::TestWithParam<AdsCase> {};

TEST_P(SimAds, the_stand_in_answers_as_the_scenario_says) {
  // The call comes on frame 1 and the prints on frame 5, which gives the answer a few frames to
  // arrive.
  Json doc = Json::parse(R"({
    "objects": [{"name": "Menu", "components": [{"type": "RunnerAdViewer"}]}],
    "steps": [
      {"frame": 1, "call": "Menu:RunnerAdViewer.Tonton"},
      {"frame": 5, "print": "Menu:RunnerAdViewer.Available"},
      {"frame": 5, "print": "Menu:RunnerAdViewer.Watched"}]})");
  if (*GetParam().ads) doc["ads"] = Json::parse(GetParam().ads);
  SimRun r = simulate(doc);
  ASSERT_EQ(r.lines.size(), 3u) << r.err;
  EXPECT_EQ(Json::parse(r.lines[0])["value"].dump(), GetParam().available);
  EXPECT_EQ(Json::parse(r.lines[1])["value"].dump(), GetParam().watched);
}

// Watched is 1 after an ad seen to its end, 0 when it was cut short or not available, and -1 while
// no answer has come. In the last row the answer takes 10 frames from frame 1, well past the
// prints on frame 5.
const AdsCase kAds[] = {
    {"", "true", "1"},
    {R"({"watchToEnd": false})", "true", "0"},
    {R"({"rewardedAvailable": false})", "false", "0"},
    {R"({"delayFrames": 10})", "true", "-1"},
};
INSTANTIATE_TEST_SUITE_P(Scripts, SimAds, ::testing::ValuesIn(kAds));

TEST(Sim, a_data_folder_that_is_a_file_is_refused) {
  TempFolder dir;
  dir.write("plain", "x");
  SimOptions options;
  // The path exists but is a plain file, so no data folder can be opened there. The message goes
  // to err, not to an output line.
  options.dataDir = dir.path() + "/plain";
  SimRun r = simulate(Json::parse("{}"), options);
  EXPECT_EQ(r.status, kSimSceneFailed);
  EXPECT_NE(r.err.find("is not a folder"), std::string::npos) << r.err;
}

TEST(Session, a_temporary_data_folder_is_removed_at_the_end) {
  // Keeps a copy of the path, because the session is gone when the last check needs it.
  std::string folder;
  {
    // Empty options name no data folder, so the session makes a temporary one. The inner block
    // ends the session's life, and its destructor removes the folder with the log and the store
    // inside.
    Session session(Session::Options{});
    folder = session.dataDir();
    EXPECT_TRUE(fs::is_directory(folder));
    Log::developer("into the temporary log");
    EXPECT_TRUE(fs::exists(logFilePath(folder)));
    EXPECT_TRUE(fs::exists(progressStorePath(folder)));
  }
  EXPECT_FALSE(fs::exists(folder));
}

TEST(Session, assets_come_from_the_flag_then_the_environment_then_beside_the_program) {
  EXPECT_EQ(assetsRoot("/x/assets"), "/x/assets");
  // The pointer from getenv may go stale once setenv changes the variable, so the text is copied
  // at once, and saved is afterwards used just to tell whether there was a value.
  const char* saved = std::getenv("HANTU_ASSETS");
  std::string keep = saved ? saved : "";
  setenv("HANTU_ASSETS", "/from/env", 1);
  EXPECT_EQ(assetsRoot(), "/from/env");
  // The flag wins although the variable is still set.
  EXPECT_EQ(assetsRoot("/flag"), "/flag");
  unsetenv("HANTU_ASSETS");
  // This test program sits in the build tree, beside the build's link to the source assets.
  EXPECT_TRUE(fs::equivalent(assetsRoot(), fs::path(HANTU_SOURCE_DIR) / "assets")) << assetsRoot();
  // The checks above are EXPECT, not ASSERT, so this line is reached after a failure too and later
  // tests see the old value. If the variable was not set at the start, unsetenv has already
  // brought that back.
  if (saved) setenv("HANTU_ASSETS", keep.c_str(), 1);
}

// name serves twice, in the name of the temporary folder and as the test's name, so it is limited
// to letters, digits and underscores.
struct BesideCase {
  const char* name;
  std::vector<const char*> folders;  // made under a fresh prefix
  const char* expected;              // relative to the prefix
  const char* file = nullptr;        // an empty file made there too
};

class AssetsBeside : public ::testing::TestWithParam<BesideCase> {};

TEST_P(AssetsBeside, a_program_in_bin_finds_the_assets_that_go_with_it) {
  const BesideCase& c = GetParam();
  // The process id keeps test programs that run side by side apart. Ids are reused, so whatever an
  // aborted run left behind is removed first.
  fs::path prefix = fs::temp_directory_path() / ("hantu-beside-" + std::to_string(::getpid()) + "-" + c.name);
  fs::remove_all(prefix);
  for (const char* f : c.folders) fs::create_directories(prefix / f);
  // Comes after the folders, since a stream cannot create a missing bin.
  if (c.file) std::ofstream(prefix / c.file).put('x');
  // The result is compared as text, so it must come back without "..", although the installed
  // assets lie outside bin.
  EXPECT_EQ(assetsBeside(prefix / "bin"), (prefix / c.expected).string());
  fs::remove_all(prefix);
}

// The folder beside the program goes before the installed one: "build_tree" has both, and
// bin/assets wins.
INSTANTIATE_TEST_SUITE_P(
    Layouts, AssetsBeside,
    ::testing::Values(BesideCase{"installed", {"bin", "share/hantu/assets"}, "share/hantu/assets"},
                      BesideCase{"build_tree", {"bin/assets", "share/hantu/assets"}, "bin/assets"},
                      // Nothing found: the installed place, so that the error names it.
                      BesideCase{"missing", {"bin"}, "share/hantu/assets"},
                      // A file called assets is not a folder of assets.
                      BesideCase{"file_beside", {"bin", "share/hantu/assets"}, "share/hantu/assets", "bin/assets"}),
    [](const auto& info) { return std::string(info.param.name); });

struct RealCase {
  float value;
  const char* text;
};

class RealTexts : public ::testing::TestWithParam<RealCase> {};

// The float 0.1f is really about 0.10000000149, but "0.1" is enough to find it again, while a
// third needs eight digits.
TEST_P(RealTexts, are_the_shortest_form_that_reads_back) { EXPECT_EQ(realText(GetParam().value), GetParam().text); }

// Infinity and NaN become null, since JSON has no number for them. 16777216 stays in plain digits,
// while 1e-7 switches to an exponent with a capital E and two digits.
const RealCase kReals[] = {
    {0.1f, "0.1"},         {150.0f, "150"},     {137.5f, "137.5"},        {-2.25f, "-2.25"},
    {0.0f, "0"},           {1.0f / 3, "0.33333334"}, {16777216.0f, "16777216"}, {1e-7f, "1E-07"},
    {std::numeric_limits<float>::infinity(), "null"}, {std::numeric_limits<float>::quiet_NaN(), "null"},
};
INSTANTIATE_TEST_SUITE_P(Format, RealTexts, ::testing::ValuesIn(kReals));

TEST(JsonText, keeps_integers_whole_and_reals_short) {
  Json j = Json::parse(R"({"b": [1, 2.5, true, null], "a": "x\"y", "c": {"d": 0.1}})");
  j["f"] = static_cast<double>(0.1f);  // a float field as the registry dumps it
  // 0.1f widened to double is 0.10000000149011612. As that is exactly a float, it prints in the
  // float's short form. Keys come out sorted, whatever their order in the text.
  EXPECT_EQ(jsonText(j), R"({"a":"x\"y","b":[1,2.5,true,null],"c":{"d":0.1},"f":0.1})");
  // A double that is no float keeps its own shortest form.
  EXPECT_EQ(jsonText(Json(0.1 + 0.2)), "0.30000000000000004");
  // Byte 0xFF is not valid UTF-8. It is replaced by U+FFFD, three bytes long, where the JSON
  // library's plain dump() would throw.
  EXPECT_EQ(jsonText(Json(std::string("a\xff"))), "\"a\xEF\xBF\xBD\"");
}

struct RoundedCase {
  double value;
  int digits;
  const char* text;
};

class RoundedReals : public ::testing::TestWithParam<RoundedCase> {};

TEST_P(RoundedReals, keep_the_scenarios_significant_digits) {
  // The value sits inside an array, so the rounding has to reach nested values and not just the
  // top one.
  EXPECT_EQ(jsonText(Json::array({GetParam().value}), GetParam().digits), std::string("[") + GetParam().text + "]");
}

// The digits are significant digits, not decimals: 1234567 at 6 becomes 1234570, and the zeros
// that lead -0.000123457 do not count. At 9 nothing is rounded: 2.0 / 3 keeps its own shortest
// form. 1e300 * 1e300 overflows to infinity and prints null.
const RoundedCase kRounded[] = {
    {1.0 / 3, 6, "0.333333"},  {1.81500005722, 6, "1.815"}, {1.8151, 3, "1.82"}, {-0.0001234567, 6, "-0.000123457"},
    {150, 6, "150"},           {1234567, 6, "1234570"},     {0.1 + 0.2, 6, "0.3"}, {2.0 / 3, 9, "0.6666666666666666"},
    {1e300 * 1e300, 6, "null"},
};
INSTANTIATE_TEST_SUITE_P(Format, RoundedReals, ::testing::ValuesIn(kRounded));

TEST(Sim, prints_reals_with_the_scenarios_precision) {
  auto printed = [](const char* precision) {
    // precision is a piece of JSON with its own trailing comma, or nothing, so that it fits
    // between the two keys.
    std::string doc = std::string(R"({"objects": [{"name": "A", "position": [0.123456789, 0, 0]}], )") + precision +
                      R"( "steps": [{"frame": 0, "print": "A.position.x"}]})";
    SimRun r = simulate(Json::parse(doc));
    return Json::parse(r.lines.at(0))["value"].dump();
  };
  // Without the key, values are rounded to 6 digits.
  EXPECT_EQ(printed(""), "0.123457");
  EXPECT_EQ(printed(R"("precision": 2,)"), "0.12");
  // The position is held as a float, so the result is that float's shortest form, 0.12345679, and
  // not the 0.123456789 of the text.
  EXPECT_EQ(printed(R"("precision": 9,)"), "0.12345679");
  // Zero digits, or a fraction of a digit, is refused as a bad scenario and not rounded to
  // something usable.
  EXPECT_EQ(simulate(Json::parse(R"({"precision": 0})")).status, kSimBadScenario);
  EXPECT_EQ(simulate(Json::parse(R"({"precision": 2.5})")).status, kSimBadScenario);
}

}  // namespace
}  // namespace hantu::runner_test
