// The game scene drawn offscreen at 1280 × 720 as the screenshot command draws it: a whole
// frame (update and render) with the interface, after the scene settled. Software GL on
// machines without a GPU, so the figure is the rasteriser's more than ours.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>

#include "platform/core/Asset.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/data/SceneLoader.h"
#include "platform/input/Screen.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/store/Progress.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/UiDrawList.h"
#include "../HeadlessGame.h"

using namespace hantu;

namespace {

void BM_GameSceneRender(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  auto store = hantu::bench::startHeadlessGame();
  std::string error;
  Window::Options o;
  o.width = 1280;
  o.height = 720;
  o.hidden = true;
  std::unique_ptr<Window> window = Window::open(o, error);
  if (!window) {
    state.SkipWithError(("no GL context: " + error).c_str());
    return;
  }
  Screen::setSize(1280, 720);
  {
    World world;
    RenderSystem& renderer = world.addSubsystem(std::make_unique<RenderSystem>());
    renderer.setUiSource(buildUiDrawList);
    SceneLoader::install(world);
    world.loadSceneNow("Game");
    for (int i = 0; i < 10; ++i) world.step(1.0f / 60.0f);
    glFinish();
    for (auto _ : state) {
      world.step(1.0f / 60.0f);
      glFinish();  // count the drawing, not just the submission
    }
    state.counters["drawCalls"] = renderer.stats().drawCalls;
    state.counters["instances"] = renderer.stats().instances;
    state.counters["shadowCasters"] = renderer.stats().shadowCasters;
    state.counters["shadowDrawCalls"] = renderer.stats().shadowDrawCalls;
  }
  Progress::use(nullptr);
}
BENCHMARK(BM_GameSceneRender)->Iterations(60)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

}  // namespace
