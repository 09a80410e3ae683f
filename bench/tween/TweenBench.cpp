// Cost of one frame of running tweens, for 1k, 10k and 100k tweens: it should grow linearly
// and stay under a millisecond at 10k.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/tween/Tween.h"

using namespace hantu;

namespace {

// One endless tween per object, cycling through the kinds the game uses (or only `kind`).
void startMix(World& world, int count, float& sink, int kind = -1) {
  for (int i = 0; i < count; ++i) {
    SceneObject& o = world.createObject(std::string("T").append(std::to_string(i)));
    o.transform().setPosition({static_cast<float>(i % 100), 0, static_cast<float>(i / 100)});
    switch (kind < 0 ? i % 4 : kind) {
      case 0: Tween::scale(o, Vec3{2, 2, 2}, 0.4f).setEase(Ease::OutBack).setLoopPingPong(); break;
      case 1: Tween::moveY(o, 3, 0.7f).setLoopIncrement(); break;
      case 2: Tween::rotate(o, Vec3{0, 90, 0}, 0.5f).setEase(Ease::InOutSine).setLoopClamp(); break;
      default:
        Tween::value(o, 0, 1, 0.6f, [&sink](float v) { sink += v; }).setLoopPingPong();
        break;
    }
  }
}

// A whole frame of an otherwise empty world: what tweens add to the frame.
void BM_TweenFrame(benchmark::State& state) {
  World world;
  float sink = 0;
  startMix(world, static_cast<int>(state.range(0)), sink);
  for (auto _ : state) world.step(1 / 60.0f);
  benchmark::DoNotOptimize(sink);
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweenFrame)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

// 10k tweens of one kind: 0 scale, 1 one-axis move, 2 rotation, 3 value.
void BM_KindFrame(benchmark::State& state) {
  World world;
  float sink = 0;
  startMix(world, 10000, sink, static_cast<int>(state.range(0)));
  for (auto _ : state) world.step(1 / 60.0f);
  benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_KindFrame)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The frame of an empty world, to subtract from the above.
void BM_EmptyFrame(benchmark::State& state) {
  World world;
  for (auto _ : state) world.step(1 / 60.0f);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

// The whole life of a short tween: the pulse a counter makes on every change, started and then
// run to its end (zero length, so the frames stay short).
void BM_StartAndFinishTween(benchmark::State& state) {
  World world;
  SceneObject& o = world.createObject("Bar");
  int n = 0;
  for (auto _ : state) {
    o.transform().setLocalScale({2, 2, 2});
    Tween::scale(o, Vec3{1, 1, 1}, 0.0f).setEase(Ease::OutBack);
    if (++n % 64 == 0) world.step(1 / 60.0f);
  }
}
BENCHMARK(BM_StartAndFinishTween);

}  // namespace
