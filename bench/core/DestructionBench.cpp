// What destroying many objects in one frame costs (a wave of children cleared, a scene
// unloaded): per object it should stay the same from a thousand to a hundred thousand, whether
// the objects stand alone in the scene or are children of one container.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"

using namespace hantu;

namespace {

class Part : public Component {};
HANTU_COMPONENT(Part) {}
class Ticking : public Component {
 public:
  int ticks = 0;
  void update() override { ++ticks; }
  void onDisable() override { ++ticks; }
  void onDestroy() override { ++ticks; }
};
HANTU_COMPONENT(Ticking) {}

constexpr float kFrame = 1.0f / 60.0f;

// N objects of three components, roots or the children of one container, all destroyed in one
// frame; the time is that frame's.
void destroyAll(benchmark::State& state, bool underOneParent) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<World>();
    world->time().fixedDeltaTime = 1e9f;
    SceneObject& container = world->createObject("container");
    std::vector<SceneObject*> doomed;
    doomed.reserve(n);
    for (int i = 0; i < n; ++i) {
      SceneObject& o = world->createObject("o");
      o.addComponent<Part>();
      o.addComponent<Part>();
      o.addComponent<Ticking>();
      if (underOneParent) o.transform().setParent(&container.transform(), false);
      doomed.push_back(&o);
    }
    world->step(kFrame);
    state.ResumeTiming();
    for (SceneObject* o : doomed) world->destroy(*o);
    world->step(kFrame);
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_DestroyRootsInOneFrame(benchmark::State& state) { destroyAll(state, false); }
BENCHMARK(BM_DestroyRootsInOneFrame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_DestroyChildrenInOneFrame(benchmark::State& state) { destroyAll(state, true); }
BENCHMARK(BM_DestroyChildrenInOneFrame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
