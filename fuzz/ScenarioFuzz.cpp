// Runner scenarios: the document and every path it names.
#include <nlohmann/json.hpp>

#include "FuzzInput.h"
#include "app/Scenario.h"
#include "platform/core/DataFile.h"
#include "platform/core/LoadContext.h"

using namespace hantu;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quietLog();
  try {
    nlohmann::json doc = parseDataJson(fuzz::text(data, size), "fuzz.json");
    parseScenario(doc, "fuzz.json");
  } catch (const LoadError&) {
  } catch (const ScenarioError&) {
  }
  // Paths alone too: the first line of the input, as a print step would hold it.
  std::string text = fuzz::text(data, size);
  try {
    RunnerPath::parse(text.substr(0, text.find('\n')));
  } catch (const PathError&) {
  }
  return 0;
}
