#pragma once
// The headless runner: `hantu sim SCENARIO.json [--data-dir DIR] [--assets DIR]` plays a
// scenario with a fixed frame time and writes one JSON object per line (docs/runner.md).
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>

namespace hantu {

int runSim(int argc, char** argv);

struct SimOptions {
  std::string dataDir;  // empty: a fresh temporary store
  std::string assets;   // empty: assetsRoot()
};

// Exit statuses.
inline constexpr int kSimOk = 0;
inline constexpr int kSimSceneFailed = 1;  // the scene, the fixture objects or the data folder
inline constexpr int kSimBadScenario = 2;  // usage, unreadable or invalid scenario

// Runs a scenario document read from `file` (scene files are found relative to it).
int runScenario(const nlohmann::json& document, const std::string& file, const SimOptions& options,
                std::ostream& out, std::ostream& err);
int runScenarioFile(const std::string& file, const SimOptions& options, std::ostream& out, std::ostream& err);

inline constexpr int kAllDigits = 9;  // enough for every 32-bit real to read back as itself

// Compact JSON with object keys in order and reals in their shortest 32-bit form (0.1, 150),
// or rounded first to `digits` significant digits.
std::string jsonText(const nlohmann::json& value, int digits = kAllDigits);
// The shortest text that reads back as the same 32-bit real; "null" for a value that is not
// finite, which JSON cannot hold.
std::string realText(float value);

}  // namespace hantu
