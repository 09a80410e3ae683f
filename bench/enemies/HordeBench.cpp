// A horde of brave children in the Game scene, headless: N kids of the four attack types,
// startled at once, chase and attack a player who walks a slow circle on open ground. One
// iteration is one whole frame (input, physics with the kids' bodies and sensors, their
// components, sequences, tweens, the agents' move with avoidance, animation).
//
// Medians per frame, and the run's peak memory, on one core:
//   taskset -c 0 build/release/bench/enemies/bench_horde --benchmark_filter=Frame/500/
// (one N per process, so that peak_MB is that N's own peak).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "../HeadlessGame.h"
#include "enemies/MusuhBocil.h"
#include "game/TavroDevKontrol3D.h"
#include "platform/core/World.h"
#include "platform/data/SceneLoader.h"
#include "platform/input/InputSystem.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavigationWorld.h"

using namespace hantu;

namespace {

// The frame's cost on its own core: the thread's CPU time, which other processes on a busy
// machine do not inflate as they do the wall clock.
double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Open ground round the player's start.
constexpr Vec3 kCentre{-143, 4.5f, 70.46f};
constexpr float kStep = 1.0f / 60.0f;

double residentPeakMB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

// Forgets the process's peak so far, so a case's peak is its own.
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Walkable places round the centre, on the player's island, one metre apart, nearest first.
std::vector<Vec3> openGround(World& world, size_t wanted) {
  const NavMesh* mesh = NavigationWorld::of(world).mesh();
  std::vector<Vec3> places;
  if (!mesh) return places;
  for (int r = 3; r < 60 && places.size() < wanted; ++r)
    for (int x = -r; x <= r; ++x)
      for (int z = -r; z <= r; ++z) {
        if (std::max(std::abs(x), std::abs(z)) != r) continue;
        const Vec3 p = kCentre + Vec3{static_cast<float>(x), 0, static_cast<float>(z)};
        auto snapped = mesh->nearestPoint(p, {0.2f, 3, 0.2f});
        if (!snapped) continue;
        if (mesh->findPath(kCentre, snapped->position).status != NavPathStatus::Complete) continue;
        places.push_back(snapped->position);
      }
  if (places.size() > wanted) places.resize(wanted);
  return places;
}

struct Horde {
  std::unique_ptr<SettingsStore> store;
  World world;
  InputSystem* input = nullptr;
  std::vector<Ref<game::MusuhBocil>> kids;
  uint64_t frame = 0;

  explicit Horde(int n) {
    store = bench::startHeadlessGame();
    input = &world.need<InputSystem>();
    SceneLoader::install(world);
    world.loadSceneNow("Game");
    world.step(kStep);
    player().transform().setPosition(kCentre);
    spawn(n);
    world.step(kStep);
    for (auto& k : kids)
      if (k) k->Terkaget();
    for (int i = 0; i < 360; ++i) step();  // reacted (0.5 s), then chasing (1 to 4 s more)
  }
  ~Horde() { Progress::use(nullptr); }

  game::TavroDevKontrol3D& player() { return *game::TavroDevKontrol3D::instance; }

  void spawn(int n) {
    static const char* kTypes[] = {"BocilPelempar", "BocilPemukul", "BocilPenendang", "BocilIlmuMantap"};
    auto& templates = world.need<TemplateLibrary>();
    const std::vector<Vec3> places = openGround(world, static_cast<size_t>(n));
    for (size_t i = 0; i < places.size(); ++i) {
      SceneObject* t = templates.find(world, kTypes[i % 4]);
      if (!t) continue;
      SceneObject& kid = world.clone(*t, places[i], Quat::identity());
      auto* mb = kid.getComponentInChildren<game::MusuhBocil>();
      if (!mb) continue;
      mb->Darah = mb->MaxHP = 1000000;  // the horde lasts the run
      kids.emplace_back(mb);
    }
  }

  void step() {
    const float a = static_cast<float>(frame) * 0.01f;
    input->setJoystickOverride({std::sin(a), std::cos(a)});
    player().PlayerHP = player().MaxHP;  // hit back, but never down
    world.step(kStep);
    ++frame;
  }
};

void BM_Horde_Frame(benchmark::State& state) {
  resetPeak();
  Horde h(static_cast<int>(state.range(0)));
  std::vector<double> ms;
  ms.reserve(static_cast<size_t>(state.max_iterations));
  size_t chasing = 0, attacking = 0;
  for (auto _ : state) {
    const double start = cpuSeconds();
    h.step();
    const double t = cpuSeconds() - start;
    state.SetIterationTime(t);
    ms.push_back(t * 1000);
    for (auto& k : h.kids) {
      chasing += k && k->Ngejar;
      attacking += k && k->Attack;
    }
  }
  std::sort(ms.begin(), ms.end());
  const double frames = static_cast<double>(ms.size());
  state.counters["kids"] = static_cast<double>(h.kids.size());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p90_ms"] = ms[ms.size() * 9 / 10];
  state.counters["chasing"] = static_cast<double>(chasing) / frames;
  state.counters["attacking"] = static_cast<double>(attacking) / frames;
  state.counters["peak_MB"] = residentPeakMB();
}
BENCHMARK(BM_Horde_Frame)->Arg(100)->Arg(200)->Arg(500)->Arg(1000)->Iterations(600)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
