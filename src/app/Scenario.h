#pragma once
// A runner scenario (docs/runner.md), read and checked in full before anything runs, so that a
// mistake in step 40 does not surface after a long run.
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/RunnerPath.h"
#include "app/ScenarioServer.h"
#include "platform/input/Key.h"
#include "platform/math/Vec.h"
#include "platform/ads/AdsService.h"

namespace hantu {

// A scenario that cannot run; the message names the step or key at fault.
class ScenarioError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class Press { None, Down, Up, Tap };

struct InputAction {
  std::optional<Vec2> joystick;  // held until changed
  bool releaseJoystick = false;  // "joystick": null
  std::optional<Vec2> drag;      // this frame's movement, in pixels
  std::optional<Vec2> pointer;   // viewport coordinates, 0..1, y up
  std::optional<Key> key;
  Press press = Press::None;  // of the key when one is named, else of the pointer
};

struct Step {
  enum class Kind { Call, Set, Print, Input };
  Kind kind = Kind::Print;
  size_t number = 0;  // 1-based position in the file, for messages
  uint64_t frame = 0;
  RunnerPath path;               // Call, Set, Print
  std::string entry;             // Call: the entry point's name (the path's last member)
  nlohmann::json value;          // Set: the value; Call: the arguments, an array (empty for none)
  InputAction input;

  // "step 3 (set Player.position)"
  std::string describe() const;
};

struct Scenario {
  nlohmann::json scene;    // a name, a file name or a scene document; null for an empty scene
  nlohmann::json objects;  // an array in the scene format
  uint64_t seed = 0;
  double dt = 1.0 / 60.0;
  std::vector<std::pair<std::string, std::variant<int, std::string>>> store;  // in key order
  AdsScript ads;  // how the stand-in advertising service answers
  // Files served on 127.0.0.1 while the scenario runs, by path; "${serve}" in the scenario's
  // texts stands for the server's address.
  std::map<std::string, ServedFile> serve;
  uint64_t lastFrame = 0;
  // Significant digits of the reals that print steps show (1..9; 9 is every bit of a 32-bit
  // real), so that a tiny change in the physics does not change every expected file.
  int precision = 6;
  std::vector<Step> steps;  // in the order they run: by frame, then file order
  std::string folder;       // of the scenario file; scene files are found relative to it
};

// The clock of frame n: n × dt, rounded to a 32-bit real once. The first frame that steps the
// world is frame 1; frame 0 is the scene just loaded.
float frameTime(uint64_t frame, double dt);
// The first frame whose time is at or after `seconds` (0 for seconds at or below 0).
uint64_t frameAt(double seconds, double dt);

// No frame count beyond this is run, so a typo in "until" cannot hang a test.
inline constexpr uint64_t kMaxFrames = 10'000'000;

// Where a scenario's texts name the server of its "serve" files.
inline constexpr const char* kServeToken = "${serve}";

// Throws ScenarioError.
Scenario parseScenario(const nlohmann::json& document, const std::string& file);

}  // namespace hantu
