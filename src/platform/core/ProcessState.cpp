#include "platform/core/ProcessState.h"

#include <utility>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"

namespace hantu {
namespace {

std::vector<std::pair<const char*, void (*)()>>& resets() {
  static std::vector<std::pair<const char*, void (*)()>> list;
  return list;
}

// The core's own: the static fields of every component type back to their registered values,
// no cached assets, the random generator on its default seed, and the log without a file,
// echoing to stderr. (Log listeners belong to whoever added them and are left alone.)
void resetCore() {
  Registry::instance().resetStatics();
  AssetLibrary::instance().clearCache();
  Random::global().seed(Random::kDefaultSeed);
  Log::setFile("");
  Log::setEchoToStderr(true);
}

const bool coreRegistered = registerProcessReset("core", resetCore);

}  // namespace

bool registerProcessReset(const char* name, void (*reset)()) {
  resets().emplace_back(name, reset);
  return true;
}

void resetProcessState() {
  for (auto& [name, reset] : resets()) reset();
}

}  // namespace hantu
