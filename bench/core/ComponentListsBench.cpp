// Costs that must not grow with the scene: finding components by type, and the churn of
// short-lived objects (projectiles cloned from a template and destroyed a second later).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"

using namespace hantu;

namespace {

// The scene: objects of four components, one of which has a per-frame hook, like a field of
// props with renderers, colliders and a behaviour.
class Look : public Component {};
class Body : public Component {};
class Sound : public Component {};
class Behaviour : public Component {
 public:
  float phase = 0;
  void update() override { phase += 0.01f; }
};
HANTU_COMPONENT(Look) {}
HANTU_COMPONENT(Body) {}
HANTU_COMPONENT(Sound) {}
HANTU_COMPONENT(Behaviour) {}

// A projectile: moves every frame, has a body and a look.
class Flight : public Component {
 public:
  Vec3 velocity{0, 0, 20};
  void update() override { transform().setPosition(transform().position() + velocity * 0.016f); }
};
HANTU_COMPONENT(Flight) {}

// One of a kind, created after the whole scene.
class Singleton : public Component {};
HANTU_COMPONENT(Singleton) {}

void fillScene(World& world, int components) {
  for (int i = 0; i < components / 4; ++i) {
    SceneObject& o = world.createObject("prop" + std::to_string(i));
    o.addComponent<Look>();
    o.addComponent<Body>();
    o.addComponent<Sound>();
    o.addComponent<Behaviour>();
  }
}

SceneObject& projectileTemplate(World& world) {
  SceneObject& t = world.createDetached("Projectile");
  t.addComponent<Flight>();
  t.addComponent<Body>();
  t.addComponent<Look>();
  world.markTemplate(t);
  return t;
}

constexpr float kFrame = 1.0f / 60.0f;

// A frame of a scene of N components while 1,000 projectiles a second are cloned and each is
// destroyed one second later (about 17 created and 17 destroyed per frame, 1,000 alive).
void BM_ProjectileChurn(benchmark::State& state) {
  World world;
  world.time().fixedDeltaTime = 1e9f;
  fillScene(world, static_cast<int>(state.range(0)));
  SceneObject& projectile = projectileTemplate(world);
  double spawned = 0;
  auto frame = [&] {
    spawned += 1000.0 * kFrame;
    for (; spawned >= 1; spawned -= 1) world.destroy(world.clone(projectile), 1.0f);
    world.step(kFrame);
  };
  for (int i = 0; i < 120; ++i) frame();  // reach the steady state
  for (auto _ : state) frame();
  state.counters["components"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_ProjectileChurn)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The same scenes without projectiles: what the churn adds is the difference.
void BM_SceneFrame(benchmark::State& state) {
  World world;
  world.time().fixedDeltaTime = 1e9f;
  fillScene(world, static_cast<int>(state.range(0)));
  world.step(kFrame);
  for (auto _ : state) world.step(kFrame);
}
BENCHMARK(BM_SceneFrame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The one component of a type created after a scene of N others.
void BM_FindOneOfAKind(benchmark::State& state) {
  World world;
  fillScene(world, static_cast<int>(state.range(0)));
  world.createObject("manager").addComponent<Singleton>();
  for (auto _ : state) benchmark::DoNotOptimize(world.findComponent<Singleton>());
}
BENCHMARK(BM_FindOneOfAKind)->Arg(1000)->Arg(10000)->Arg(100000);

// The 100 components of a type, among N others, as a list.
void BM_FindHundred(benchmark::State& state) {
  World world;
  fillScene(world, static_cast<int>(state.range(0)));
  for (int i = 0; i < 100; ++i) world.createObject("m").addComponent<Singleton>();
  for (auto _ : state) benchmark::DoNotOptimize(world.findComponents<Singleton>());
}
BENCHMARK(BM_FindHundred)->Arg(1000)->Arg(10000)->Arg(100000);

// By registered type, as the runner and event hooks ask.
void BM_FindByTypeInfo(benchmark::State& state) {
  World world;
  fillScene(world, static_cast<int>(state.range(0)));
  world.createObject("manager").addComponent<Singleton>();
  const TypeInfo& type = *Registry::instance().find("Singleton");
  for (auto _ : state) benchmark::DoNotOptimize(world.findComponent(type));
}
BENCHMARK(BM_FindByTypeInfo)->Arg(1000)->Arg(10000)->Arg(100000);

}  // namespace
