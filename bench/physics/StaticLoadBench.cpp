// Loading static props: N boxes piled at one point against N spread over a grid, plus the steps
// after the load with one body walking through the pile. Both loads should grow with N alone.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/Rigidbody.h"

using namespace hantu;

namespace {

constexpr float kStep = 0.02f;

void addBoxes(World& world, int count, bool piled) {
  const int side = int(std::ceil(std::sqrt(float(count))));
  for (int i = 0; i < count; ++i) {
    SceneObject& o = world.createObject("Peti");
    o.transform().setPosition(piled ? Vec3{0, 0.5f, 0} : Vec3{float(i % side) * 3, 0.5f, float(i / side) * 3});
    o.addComponent<BoxCollider>();
  }
}

// One frame's worth of work for the whole load: every box created, then the first step.
void loadAndStep(benchmark::State& state, bool piled) {
  const int count = int(state.range(0));
  for (auto _ : state) {
    auto world = std::make_unique<World>();
    world->need<PhysicsWorld>();
    addBoxes(*world, count, piled);
    world->step(kStep);
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  state.SetComplexityN(count);
}

void BM_LoadBoxesPiled(benchmark::State& state) { loadAndStep(state, true); }
void BM_LoadBoxesSpread(benchmark::State& state) { loadAndStep(state, false); }
BENCHMARK(BM_LoadBoxesPiled)->Arg(6250)->Arg(12500)->Arg(25000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_LoadBoxesSpread)->Arg(6250)->Arg(12500)->Arg(25000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// After the load: a ball flies back and forth just over the pile; the steps should cost the
// same whatever the pile's size.
void BM_StepThroughPile(benchmark::State& state) {
  World world;
  addBoxes(world, int(state.range(0)), true);
  SceneObject& ball = world.createObject("Bola");
  ball.transform().setPosition({-20, 2.5f, 0});
  ball.addComponent<SphereCollider>().radius = 0.5f;
  auto& rb = ball.addComponent<Rigidbody>();
  rb.useGravity = false;
  for (auto _ : state) {
    if (ball.transform().position().x > 20) ball.transform().setPosition({-20, 2.5f, 0});
    rb.setVelocity({20, 0, 0});
    world.step(kStep);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_StepThroughPile)->Arg(6250)->Arg(12500)->Arg(25000)->Unit(benchmark::kMicrosecond);

}  // namespace
