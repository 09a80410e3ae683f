// Costs of the engine core per frame: hook dispatch, waiting and resuming sequences, and
// loading a scene file.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/data/SceneLoader.h"

using namespace hantu;

namespace {

// The hook does a single increment, so BM_UpdateHooks measures reaching the components rather than
// work done inside them.
class Ticker : public Component {
 public:
  int ticks = 0;
  void update() override { ++ticks; }
};
HANTU_COMPONENT(Ticker) {}

class Idle : public Component {};
HANTU_COMPONENT(Idle) {}

// Neither sequence ever finishes, so the N started before a timed loop are still there on its last
// frame.
class Waiter : public Component {
 public:
  Sequence waitLong() {
    // At 0.016 s a step one wait spans about 62,500 steps, so nearly every timed frame finds the
    // sequence still waiting; the loop begins another wait if a run lasts that long.
    for (;;) co_await wait(1000.0f);
  }
  Sequence everyFrame() {
    for (;;) co_await nextFrame();
  }
};
HANTU_COMPONENT(Waiter) {}

// One field each of an integer, a float, a string, a vector and an object reference, so that a
// load converts several kinds of value.
class Loaded : public Component {
 public:
  int Count = 0;
  float Speed = 0;
  std::string Label;
  Vec3 Offset;
  Ref<SceneObject> Target;
};
HANTU_COMPONENT(Loaded) {
  // The names given here are the keys BM_LoadScene writes in its JSON; rename both together.
  t.field("Count", &Loaded::Count);
  t.field("Speed", &Loaded::Speed);
  t.field("Label", &Loaded::Label);
  t.field("Offset", &Loaded::Offset);
  t.field("Target", &Loaded::Target);
}

// One frame's per-frame hooks of N components (the rest of the frame is nearly empty).
void BM_UpdateHooks(benchmark::State& state) {
  World world;
  world.time().fixedDeltaTime = 1e9f;  // no physics steps in this measurement
  for (int i = 0; i < state.range(0); ++i) world.createObject("t").addComponent<Ticker>();
  // One step before the timed loop keeps the components' first frame out of the measurement.
  world.step(0.016f);
  for (auto _ : state) world.step(0.016f);
  // Gives Complexity() the N of this run, from which it fits how the time grows over the three
  // sizes.
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_UpdateHooks)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)->Complexity();

// Components without a per-frame hook cost nothing per frame.
void BM_ComponentsWithoutHooks(benchmark::State& state) {
  World world;
  world.time().fixedDeltaTime = 1e9f;
  for (int i = 0; i < state.range(0); ++i) world.createObject("i").addComponent<Idle>();
  world.step(0.016f);
  for (auto _ : state) world.step(0.016f);
}
BENCHMARK(BM_ComponentsWithoutHooks)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_SequencesWaiting(benchmark::State& state) {
  World world;
  world.time().fixedDeltaTime = 1e9f;
  for (int i = 0; i < state.range(0); ++i) {
    auto& w = world.createObject("w").addComponent<Waiter>();
    w.startSequence(w.waitLong());
  }
  world.step(0.016f);
  for (auto _ : state) world.step(0.016f);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SequencesWaiting)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)->Complexity();

// The opposite case to BM_SequencesWaiting: all N sequences resume and suspend again on each step.
void BM_SequencesResumingEveryFrame(benchmark::State& state) {
  World world;
  world.time().fixedDeltaTime = 1e9f;
  for (int i = 0; i < state.range(0); ++i) {
    auto& w = world.createObject("w").addComponent<Waiter>();
    w.startSequence(w.everyFrame());
  }
  world.step(0.016f);
  for (auto _ : state) world.step(0.016f);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SequencesResumingEveryFrame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)->Complexity();

// The timed part starts from text, so it covers parsing as well as building the objects; making
// the text stays outside it.
void BM_LoadScene(benchmark::State& state) {
  nlohmann::json objects = nlohmann::json::array();
  for (int i = 0; i < state.range(0); ++i) {
    // With N = 1000 this describes 2,000 objects, a parent and a child each time, and every Target
    // names the first parent, O0, even its own.
    objects.push_back({{"name", "O" + std::to_string(i)},
                       {"position", {i, 0, 0}},
                       {"components",
                        {{{"type", "Loaded"},
                          {"Count", i},
                          {"Speed", 1.5},
                          {"Label", "label"},
                          {"Offset", {1, 2, 3}},
                          {"Target", "O0"}}}},
                       {"children", {{{"name", "Child"}}}}});
  }
  std::string text = nlohmann::json{{"objects", objects}}.dump();
  for (auto _ : state) {
    // A new world for each iteration keeps objects from piling up between loads; its construction
    // and destruction are therefore timed too.
    World world;
    SceneLoader::loadDocument(world, parseJson(text, "bench.json"), "bench.json");
    benchmark::DoNotOptimize(world.objectCount());
  }
}
BENCHMARK(BM_LoadScene)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
