// Ten bosses fighting at once in a test arena, headless: each frame is split by probes placed
// round the physics steps, the agents' move and the animators, so the bosses' own work (their
// components, sequences and tweens) is timed apart from physics, navigation and animation.
//
//   build/dev/bench/boss/bench_boss --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>

#include "boss/En_Musuh_Movement.h"
#include "platform/core/Asset.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/core/Subsystem.h"
#include "platform/core/World.h"
#include "platform/data/SceneLoader.h"
#include "platform/store/Progress.h"
#include "platform/store/SettingsStore.h"
#include "../HeadlessGame.h"

using namespace hantu;
using nlohmann::json;

namespace {

using Clock = std::chrono::steady_clock;

struct Split {
  double physics = 0, navigation = 0, animation = 0, frame = 0;
  Clock::time_point mark;
  void reset() { physics = navigation = animation = frame = 0; }
};

// One probe per place in the frame; `Order` puts it before or after the subsystem it brackets:
// physics steps (order 0), the agents' move (100, after the per-frame hooks) and the animators
// (100, after the tweens at 0).
template <int Order, int Kind, bool Start>
class Probe : public Subsystem {
 public:
  explicit Probe(Split& s) : split_(s) {}
  int order() const override { return Order; }
  void physicsStep(World&) override { if constexpr (Kind == 0) mark(split_.physics); }
  void afterUpdate(World&) override { if constexpr (Kind == 1) mark(split_.navigation); }
  void afterSequences(World&) override { if constexpr (Kind == 2) mark(split_.animation); }

 private:
  // A probe before a subsystem starts the clock; the one after adds the span.
  void mark(double& total) {
    auto now = Clock::now();
    if (Start) {
      split_.mark = now;
    } else {
      total += std::chrono::duration<double>(now - split_.mark).count();
    }
  }
  Split& split_;
};

// Ten bosses round a target that walks a circle through their midst, with a stream of the
// player's spit fired at each; their health is high enough to last the run.
json arena() {
  json objects = json::array();
  objects.push_back({{"name", "Lantai"},
                     {"components", json::array({{{"type", "NavGeometry"}, {"shape", "Plane"}, {"size", {140, 0, 140}}},
                                                 {{"type", "BoxCollider"}, {"size", {140, 1, 140}}, {"center", {0, -0.5, 0}}}})}});
  objects.push_back({{"name", "Kamera"}, {"tag", "MainCamera"}, {"position", {0, 20, -40}},
                     {"components", json::array({{{"type", "Camera"}}})}});
  objects.push_back({{"name", "Sasaran"}, {"tag", "Player"}, {"position", {12, 0, 0}},
                     {"components", json::array({{{"type", "Rigidbody"}, {"isKinematic", true}},
                                                 {{"type", "CapsuleCollider"}, {"radius", 0.4}, {"height", 2}, {"center", {0, 1, 0}}}})}});
  for (int i = 0; i < 10; ++i) {
    float a = 6.2831853f * static_cast<float>(i) / 10;
    objects.push_back({{"template", "KalongWewe"},
                       {"name", "Bos" + std::to_string(i)},
                       {"position", {30 * std::sin(a), 0, 30 * std::cos(a)}},
                       {"rotation", {0, 180 + a * 57.29578f, 0}},
                       {"override",
                        {{"En_Musuh_Movement", {{"Pos_Target", "Sasaran"}}},
                         {"Badan:En_Dmg_Control", {{"Darah", 100000}, {"MaxHP", 100000}}}}}});
  }
  return {{"name", "ArenaUji"}, {"objects", objects}};
}

struct Run {
  World world;
  Split split;
  std::unique_ptr<SettingsStore> store;
  SceneObject* target = nullptr;
  SceneObject* spit = nullptr;
  uint64_t frame = 0;

  Run() {
    store = hantu::bench::startHeadlessGame();
    world.addSubsystem(std::make_unique<Probe<-100000, 0, true>>(split));
    world.addSubsystem(std::make_unique<Probe<100000, 0, false>>(split));
    world.addSubsystem(std::make_unique<Probe<50, 1, true>>(split));
    world.addSubsystem(std::make_unique<Probe<100000, 1, false>>(split));
    world.addSubsystem(std::make_unique<Probe<50, 2, true>>(split));
    world.addSubsystem(std::make_unique<Probe<100000, 2, false>>(split));
    SceneLoader::loadDocument(world, arena(), "scenes/ArenaUji.json");
    target = world.findObject("Sasaran");
    spit = world.need<TemplateLibrary>().find(world, "Obj_Ludah");
    // Every boss awake, as the range spheres wake those near the target, and into its loop.
    for (auto* b : world.findComponents<game::En_Musuh_Movement>()) b->v_Active();
    for (int i = 0; i < 300; ++i) step();
    split.reset();
  }
  ~Run() { Progress::use(nullptr); }

  void step() {
    float t = static_cast<float>(frame) / 60.0f;
    target->transform().setPosition({12 * std::cos(t * 0.25f), 0, 12 * std::sin(t * 0.25f)});
    if (frame % 30 == 0 && spit)
      for (int i = 0; i < 10; ++i)
        if (SceneObject* b = world.findByPath("Bos" + std::to_string(i) + "/Badan"))
          world.clone(*spit, b->transform().position(), Quat::identity());
    auto start = Clock::now();
    world.step(1.0f / 60.0f);
    split.frame += std::chrono::duration<double>(Clock::now() - start).count();
    ++frame;
  }
};

enum class Part { Bosses, Physics, Navigation, Animation, Frame };

void run(benchmark::State& state, Part part) {
  Run r;
  double awake = 0, attacking = 0;
  for (auto _ : state) {
    Split before = r.split;
    r.step();
    double physics = r.split.physics - before.physics, nav = r.split.navigation - before.navigation;
    double anim = r.split.animation - before.animation, frame = r.split.frame - before.frame;
    double t = frame;
    if (part == Part::Bosses) t = frame - physics - nav - anim;
    if (part == Part::Physics) t = physics;
    if (part == Part::Navigation) t = nav;
    if (part == Part::Animation) t = anim;
    state.SetIterationTime(t);
    for (auto* b : r.world.findComponents<game::En_Musuh_Movement>()) {
      awake += b->IsActive;
      attacking += b->state == game::En_Musuh_Movement::State::Custom || b->state == game::En_Musuh_Movement::State::Attack;
    }
  }
  // Bosses awake, and bosses in an attack, on an average frame: the run is a fight.
  state.counters["awake"] = awake / static_cast<double>(state.iterations());
  state.counters["attacking"] = attacking / static_cast<double>(state.iterations());
}

void BM_TenBosses_Behaviour(benchmark::State& s) { run(s, Part::Bosses); }
void BM_TenBosses_Physics(benchmark::State& s) { run(s, Part::Physics); }
void BM_TenBosses_Navigation(benchmark::State& s) { run(s, Part::Navigation); }
void BM_TenBosses_Animation(benchmark::State& s) { run(s, Part::Animation); }
void BM_TenBosses_Frame(benchmark::State& s) { run(s, Part::Frame); }
BENCHMARK(BM_TenBosses_Behaviour)->Iterations(1200)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TenBosses_Physics)->Iterations(1200)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TenBosses_Navigation)->Iterations(1200)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TenBosses_Animation)->Iterations(1200)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TenBosses_Frame)->Iterations(1200)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
