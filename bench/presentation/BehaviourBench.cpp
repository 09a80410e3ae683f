// Small scene behaviours and loot, headless: one frame of a scene holding 1,000 objects with
// one per-frame behaviour each, and one physics step of 1,000 dropped coins in the air.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "enemies/Loot_Drop.h"
#include "platform/core/Asset.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/data/SceneLoader.h"
#include "platform/store/Progress.h"
#include "platform/store/SettingsStore.h"
#include "../HeadlessGame.h"

using namespace hantu;
using nlohmann::json;

namespace {

constexpr int kCount = 1000;

// The player, a main camera and the hub, which the behaviours look for; and the ground.
json baseObjects() {
  return json::array(
      {{{"name", "Player"}, {"tag", "Player"}, {"position", {0, 1, 0}}},
       {{"name", "Kamera"}, {"tag", "MainCamera"}, {"position", {0, 5, -12}}, {"components", {{{"type", "Camera"}}}}},
       {{"name", "Hub"}, {"components", {{{"type", "GameSystem"}, {"Player", "Player"}}}}},
       {{"name", "Tanah"}, {"position", {0, -0.5, 0}}, {"components", {{{"type", "BoxCollider"}, {"size", {400, 1, 400}}}}}}});
}

struct Session {
  Session() {
    store = hantu::bench::startHeadlessGame();
  }
  ~Session() { Progress::use(nullptr); }
  std::unique_ptr<SettingsStore> store;
};

json behaviour(const std::string& kind) {
  if (kind == "Rotasi") return {{"type", "Rotasi"}, {"Value", {0, 2, 0}}};
  if (kind == "r_rotation") return {{"type", "r_rotation"}, {"arah", "z"}, {"random", true}};
  if (kind == "HadapPlayer") return {{"type", "HadapPlayer"}};
  if (kind == "FollowXZ") return {{"type", "FollowXZ"}, {"FollowSpeed", 3}};
  if (kind == "SimpleMover")
    return {{"type", "SimpleMover"},
            {"RandomFactorScale", 2},
            {"MoveTime", 5},
            {"speed", 0.01},
            {"curve", {{"keys", {{{"time", 0}, {"value", 0}, {"outTangent", 4}}, {{"time", 0.5}, {"value", 1}}, {{"time", 1}, {"value", 0}}}}}}};
  return {{"type", "BackGround_Moving"}, {"SpeedX", 0.1}, {"SpeedY", 0.05}};
}

// A frame (1/50 s, so that r_rotation steps once) of 1,000 objects with the behaviour.
void BM_Behaviour(benchmark::State& state, const std::string& kind) {
  Session session;
  World world;
  json objects = baseObjects();
  for (int i = 0; i < kCount; ++i) {
    json c = json::array({behaviour(kind)});
    if (kind == "BackGround_Moving") c = json::array({{{"type", "MeshFilter"}, {"mesh", "plane"}}, {{"type", "MeshRenderer"}}, behaviour(kind)});
    objects.push_back({{"name", kind + std::to_string(i)}, {"position", {(i % 40) * 2.0 - 40, 1 + (i % 7) * 0.3, (i / 40) * 2.0 - 25}}, {"components", c}});
  }
  SceneLoader::addObjects(world, objects, "bench");
  for (int i = 0; i < 10; ++i) world.step(0.02f);
  for (auto _ : state) world.step(0.02f);
  state.counters["objects"] = static_cast<double>(world.objectCount());
}
BENCHMARK_CAPTURE(BM_Behaviour, Rotasi, std::string("Rotasi"))->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK_CAPTURE(BM_Behaviour, r_rotation, std::string("r_rotation"))->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK_CAPTURE(BM_Behaviour, HadapPlayer, std::string("HadapPlayer"))->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK_CAPTURE(BM_Behaviour, FollowXZ, std::string("FollowXZ"))->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK_CAPTURE(BM_Behaviour, SimpleMover, std::string("SimpleMover"))->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK_CAPTURE(BM_Behaviour, BackGround_Moving, std::string("BackGround_Moving"))->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

// The same scene with no behaviours: what the frame costs anyway.
void BM_EmptyFrame(benchmark::State& state) {
  Session session;
  World world;
  json objects = baseObjects();
  for (int i = 0; i < kCount; ++i) objects.push_back({{"name", "Kosong" + std::to_string(i)}});
  SceneLoader::addObjects(world, objects, "bench");
  for (int i = 0; i < 10; ++i) world.step(0.02f);
  for (auto _ : state) world.step(0.02f);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

// 1,000 coins from the game's own loot template, thrown out at once by `range(0)` droppers
// spread over the field (1: all from one spot), timed over their first 40 physics steps (0.8 s:
// in the air, bouncing, their pickup volumes switching on at 0.5 s); then thrown again.
void BM_LootInTheAir(benchmark::State& state) {
  Session session;
  World world;
  const int droppers = static_cast<int>(state.range(0));
  json objects = baseObjects();
  objects.push_back({{"name", "Atur"}, {"components", {{{"type", "SetPhysicsLayersMatrix"}}}}});
  for (int d = 0; d < droppers; ++d)
    objects.push_back({{"name", "Penjatuh" + std::to_string(d)},
                       {"position", {(d % 20) * 4.0 - 40, 0.5, (d / 20) * 4.0 - 20}},
                       {"components", {{{"type", "Loot_Drop"}}}}});
  SceneLoader::addObjects(world, objects, "bench");
  world.step(0.02f);
  std::vector<game::Loot_Drop*> drop;
  for (int d = 0; d < droppers; ++d) drop.push_back(world.findObject("Penjatuh" + std::to_string(d))->getComponent<game::Loot_Drop>());
  SceneObject* coin = world.need<TemplateLibrary>().find(world, "KoinJatuh");
  int steps = 40;
  for (auto _ : state) {
    if (steps == 40) {
      state.PauseTiming();
      for (SceneObject* o : world.findAllWithTag("Koin")) world.destroy(*o);
      world.step(0.02f);
      for (int i = 0; i < kCount; ++i) drop[static_cast<size_t>(i % droppers)]->SpawnDrop(Ref<SceneObject>(coin), 0, 0);
      steps = 0;
      state.ResumeTiming();
    }
    world.step(0.02f);
    ++steps;
  }
  state.counters["coins"] = static_cast<double>(world.findAllWithTag("Koin").size());
}
BENCHMARK(BM_LootInTheAir)->Arg(200)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(200)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace
