// The game scene headless, as the runner plays it: one frame of the whole update (input,
// physics, components, sequences, tweens, animation), with the player walking, turning the
// camera and attacking now and then.
#include <benchmark/benchmark.h>

#include <cmath>

#include "game/TavroDevKontrol3D.h"
#include "platform/core/Asset.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/data/SceneLoader.h"
#include "platform/input/InputSystem.h"
#include "platform/store/Progress.h"
#include "platform/store/SettingsStore.h"
#include "../HeadlessGame.h"

using namespace hantu;

namespace {

void BM_GameSceneFrame(benchmark::State& state) {
  auto store = hantu::bench::startHeadlessGame();
  {
    World world;
    InputSystem& input = world.need<InputSystem>();
    SceneLoader::install(world);
    world.loadSceneNow("Game");
    for (int i = 0; i < 60; ++i) world.step(1.0f / 60.0f);  // everything started and settled
    uint64_t frame = 0;
    for (auto _ : state) {
      // A slow circle with the stick, a camera drag, and an attack every second.
      float a = static_cast<float>(frame) * 0.01f;
      input.setJoystickOverride({std::sin(a), std::cos(a)});
      input.addDrag({2, 0});
      if (frame % 60 == 0 && game::TavroDevKontrol3D::instance) game::TavroDevKontrol3D::instance->Btn_Attack(0);
      world.step(1.0f / 60.0f);
      ++frame;
    }
    state.counters["objects"] = static_cast<double>(world.objectCount());
  }
  Progress::use(nullptr);
}
BENCHMARK(BM_GameSceneFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
