#pragma once
// What a benchmark of the game's own scenes needs before it loads one: the game's assets, fresh
// statics, a fixed seed, and saved progress in memory (the returned store; keep it while the
// world runs, then Progress::use(nullptr)).
#include <memory>
#include <string>

#include "platform/core/Asset.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/store/Progress.h"
#include "platform/store/SettingsStore.h"

namespace hantu::bench {

inline std::unique_ptr<SettingsStore> startHeadlessGame(uint64_t seed = 1) {
  Log::setEchoToStderr(false);
  AssetLibrary::instance().setRoot(std::string(HANTU_SOURCE_DIR) + "/assets");
  Registry::instance().resetStatics();
  Random::global().seed(seed);
  auto store = SettingsStore::openInMemory();
  Progress::use(store.get());
  return store;
}

}  // namespace hantu::bench
