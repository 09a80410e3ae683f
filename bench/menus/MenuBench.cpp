// The journey's scenes headless: the change from the title menu to the Game scene (the load,
// every creation and enabling hook, and the first frame with its before-first-frame hooks), one
// frame of each menu scene, and the skin shop's frame with the saved progress in a real store
// file (its coin label reads the store every frame).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ads/Ads.h"
#include "platform/core/Asset.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/data/SceneLoader.h"
#include "platform/input/InputSystem.h"
#include "platform/store/Progress.h"
#include "platform/store/SettingsStore.h"

using namespace hantu;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Headless {
  explicit Headless(SettingsStore& store) {
    Log::setEchoToStderr(false);
    AssetLibrary::instance().setRoot(std::string(HANTU_SOURCE_DIR) + "/assets");
    Registry::instance().resetStatics();
    Ads::instance().reset();
    Random::global().seed(1);
    Progress::use(&store);
    world.need<InputSystem>();
    SceneLoader::install(world);
  }
  ~Headless() { Progress::use(nullptr); }
  void settle(const char* scene, int frames) {
    world.loadSceneNow(scene);
    for (int i = 0; i < frames; ++i) world.step(kFrame);
  }
  World world;
};

// The title menu, then the Game scene as WhereToMove asks for it: loaded after a frame, then its
// first frame. The first iteration also reads every template and asset the Game scene uses.
void BM_MenuToGame(benchmark::State& state) {
  auto store = SettingsStore::openInMemory();
  Headless h(*store);
  for (auto _ : state) {
    state.PauseTiming();
    h.settle("MainMenu", 30);
    state.ResumeTiming();
    h.world.loadSceneNow("Game");
    h.world.step(kFrame);
  }
  state.counters["objects"] = static_cast<double>(h.world.objectCount());
}
BENCHMARK(BM_MenuToGame)->Iterations(10)->Unit(benchmark::kMillisecond);

// The same change as a player's first one: a fresh world and nothing of the Game scene read yet
// (no template, picture, sound or material in the caches).
void BM_MenuToGameCold(benchmark::State& state) {
  auto store = SettingsStore::openInMemory();
  for (auto _ : state) {
    state.PauseTiming();
    AssetLibrary::instance().clearCache();
    {
      Headless h(*store);
      h.settle("MainMenu", 30);
      state.ResumeTiming();
      h.world.loadSceneNow("Game");
      h.world.step(kFrame);
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MenuToGameCold)->Iterations(3)->Unit(benchmark::kMillisecond);

const char* const kMenus[] = {"MainMenu", "PilihKarakter", "TokoSkin", "TokoSkill"};

void BM_MenuFrame(benchmark::State& state) {
  auto store = SettingsStore::openInMemory();
  Headless h(*store);
  const char* scene = kMenus[state.range(0)];
  h.settle(scene, 120);  // entrances done, every loop running
  for (auto _ : state) h.world.step(kFrame);
  state.SetLabel(scene);
  state.counters["objects"] = static_cast<double>(h.world.objectCount());
}
BENCHMARK(BM_MenuFrame)->DenseRange(0, 3)->Iterations(1200)->Unit(benchmark::kMicrosecond);

// Read system calls of the whole process so far (every thread), from /proc/self/io.
long readCalls() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long value = 0;
  while (io >> key >> value)
    if (key == "syscr:") return value;
  return -1;
}

// The skin shop on a store file, as the game runs it. While the frames run, ru_inblock counts
// the blocks the process read from the disk and /proc/self/io the read system calls it made:
// SQLite answers the shop's per-frame read of "duit" from its own page cache.
void BM_SkinShopFrameOnStoreFile(benchmark::State& state) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("hantu-bench-menus-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  long blocks = 0, reads = 0;
  {
    auto store = SettingsStore::open((dir / "progress.db").string());
    store->setInt("duit", 1234);
    Headless h(*store);
    h.settle("TokoSkin", 120);
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    // Reading /proc/self/io is itself a read call; it is taken off.
    const long first = readCalls();
    const long own = readCalls() - first;
    const long callsBefore = readCalls();
    for (auto _ : state) h.world.step(kFrame);
    reads = readCalls() - callsBefore - own;
    getrusage(RUSAGE_SELF, &after);
    blocks = after.ru_inblock - before.ru_inblock;
  }
  state.counters["disk_blocks_read"] = static_cast<double>(blocks);
  state.counters["read_syscalls"] = static_cast<double>(reads);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_SkinShopFrameOnStoreFile)->Iterations(1200)->Unit(benchmark::kMicrosecond);

}  // namespace
