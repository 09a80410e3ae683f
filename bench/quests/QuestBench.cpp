// Quests and the world map in the Game scene, headless: one quest report, one page turn of a
// conversation, one frame with the world map open and panning, and loading the whole scene.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/Asset.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/data/SceneLoader.h"
#include "platform/input/InputSystem.h"
#include "platform/store/Progress.h"
#include "platform/store/SettingsStore.h"
#include "quests/CanvasPercakapan.h"
#include "quests/TavroDevQuestSystem.h"
#include "quests/TavroQuestMessage.h"
#include "../HeadlessGame.h"

using namespace hantu;
using namespace game;

namespace {

// A fixture that has the Game scene loaded and running before a benchmark starts its timed loop.
// It owns both the settings store and the world, and the store must outlive the world, so keep the
// teardown order when adding members.
struct GameScene {
  GameScene() {
    store = hantu::bench::startHeadlessGame();
    world = std::make_unique<World>();
    world->need<InputSystem>();
    SceneLoader::install(*world);
    world->loadSceneNow("Game");
    // Ten frames, about 0.17 s of game time, so the start-up work of the first frame stays out of
    // the measurements.
    for (int i = 0; i < 10; ++i) world->step(1.0f / 60.0f);
  }
  // The world goes first, so components being destroyed can still reach the store. Progress is
  // detached next, and the store itself is freed last, when the members are destroyed.
  ~GameScene() {
    world.reset();
    Progress::use(nullptr);
  }
  std::unique_ptr<SettingsStore> store;
  std::unique_ptr<World> world;
};

void BM_QuestReport(benchmark::State& state) {
  GameScene scene;
  TavroDevQuestSystem& qs = *TavroDevQuestSystem::instance;
  qs.QuestAktif = AssetLibrary::instance().load<TavroQuest>("data/quests/JagaSawah.json");
  qs.GantiQuest();
  // Set after GantiQuest, so whatever target that call leaves behind does not matter here.
  qs.QuestTarget = 1 << 30;  // never reached, so every report counts and stays in its phase
  TavroQuestMessage* message = scene.world->findComponent<TavroQuestMessage>();
  for (auto _ : state) message->SendPesan("Padi");
  benchmark::DoNotOptimize(qs.QuestValue);
}
BENCHMARK(BM_QuestReport)->Unit(benchmark::kNanosecond);

void BM_ConversationPageTurn(benchmark::State& state) {
  GameScene scene;
  TavroDevQuestSystem& qs = *TavroDevQuestSystem::instance;
  CanvasPercakapan& panel = *qs.Percakapan;
  panel.ResetData();
  for (int i = 0; i < 4096; ++i) panel.SetTulisan("Halaman percakapan yang cukup panjang untuk dibaca, nomor " + std::to_string(i));
  panel.IsAwal = false;
  qs.Ui_Percakapan->setActive(true);
  panel.object().setActive(true);
  for (auto _ : state) {
    // Going back to page 0 two entries before the end keeps GantiText from starting on the last
    // two: with 4096 entries the reset comes at index 4094. The cast precedes the subtraction, so
    // a very short list gives a negative limit and not a huge unsigned one.
    if (panel.IDPercakapan >= static_cast<int>(panel.TmpTulisan.size()) - 2) panel.IDPercakapan = 0;
    panel.GantiText();
  }
}
BENCHMARK(BM_ConversationPageTurn)->Unit(benchmark::kNanosecond);

void BM_WorldMapFrame(benchmark::State& state) {
  GameScene scene;
  for (const char* name : {"Canvas", "CanvasQuest", "CanvasInteraksi", "CanvasTombolPeta"})
    if (SceneObject* o = scene.world->findObject(name)) o->setActive(false);
  scene.world->findByPath("Peta")->setActive(true);
  InputSystem& input = scene.world->need<InputSystem>();
  input.setPointer({0.4f, 0.5f});
  input.pressPointer();
  // The press is handled in this untimed frame, so the timed ones measure dragging only.
  scene.world->step(1.0f / 60.0f);
  // Picks the side of the drag: frames 0 to 59 hold x at 0.35, frames 60 to 119 at 0.45, and so
  // on. The pointer therefore jumps once every 60 frames and rests in between.
  uint64_t frame = 0;
  for (auto _ : state) {
    // Dragging back and forth around the press point.
    input.setPointer({0.4f + ((frame / 60) % 2 ? 0.05f : -0.05f), 0.5f});
    scene.world->step(1.0f / 60.0f);
    ++frame;
  }
}
BENCHMARK(BM_WorldMapFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

// GameScene is not used here because building the world is the thing being timed. The store is
// opened outside the loop and so costs nothing in the figure.
void BM_GameSceneLoad(benchmark::State& state) {
  Log::setEchoToStderr(false);
  AssetLibrary::instance().setRoot(std::string(HANTU_SOURCE_DIR) + "/assets");
  auto store = SettingsStore::openInMemory();
  Progress::use(store.get());
  for (auto _ : state) {
    // The previous iteration's world is already gone by now, so no live scene loses its statics.
    // Destroying the world at the end of the loop body is part of the measured time.
    Registry::instance().resetStatics();
    World world;
    SceneLoader::install(world);
    world.loadSceneNow("Game");
    world.step(1.0f / 60.0f);  // the first frame starts everything (teleport numbering, the bake)
  }
  Progress::use(nullptr);
}
BENCHMARK(BM_GameSceneLoad)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
