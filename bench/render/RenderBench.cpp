// Offscreen frames of a 2,000-object scene at 1280 × 720 (software GL on machines without a
// GPU, so the figure is a floor to watch, not a target).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>

#include "platform/core/World.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"

namespace hantu {
namespace {

// Members are destroyed in reverse order, so the world and its renderer go while the window still
// exists. The renderer pointer is borrowed from the world and dangles once the world is reset.
struct Scene {
  std::unique_ptr<Window> window;
  std::unique_ptr<World> world;
  RenderSystem* renderer = nullptr;
};

// `materialsCount` shared materials across the objects; 3 meshes.
Scene build(int objects, int materialsCount) {
  // The final 0 means an SDL_VIDEODRIVER already set in the environment wins over "offscreen".
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  Scene s;
  std::string error;
  Window::Options o;
  o.hidden = true;
  s.window = Window::open(o, error);
  // On failure the window, world and renderer are all null, so callers must check the window
  // before touching the rest.
  if (!s.window) return s;
  Screen::setSize(1280, 720);
  s.world = std::make_unique<World>();
  s.renderer = &s.world->addSubsystem(std::make_unique<RenderSystem>());
  SceneObject& cam = s.world->createObject("Main Camera");
  cam.setTag("MainCamera");
  cam.transform().setPosition({0, 25, -45});
  cam.transform().setEulerAngles({30, 0, 0});
  cam.addComponent<Camera>();
  s.world->createObject("Sun").addComponent<Light>();
  std::vector<std::shared_ptr<Material>> mats;
  for (int i = 0; i < materialsCount; ++i) {
    auto m = std::make_shared<Material>();
    // Red repeats every 5 materials and blue every 7, giving 35 different colours. For i = 4 red
    // is 0.3 + 0.7 * 4 / 5 = 0.86. Beyond 35 materials the colours repeat, but each is still a
    // separate Material object.
    m->color = {0.3f + 0.7f * static_cast<float>(i % 5) / 5, 0.5f, 0.2f + 0.8f * static_cast<float>(i % 7) / 7, 1};
    mats.push_back(m);
  }
  const char* meshes[] = {"cube", "sphere", "capsule"};
  for (int i = 0; i < objects; ++i) {
    SceneObject& obj = s.world->createObject("Thing");
    // Rows of 50, 1.6 apart: x runs from -40 to 38.4, and 2,000 objects make 40 rows with z from 0
    // to 62.4. The integer division i / 50 picks the row.
    obj.transform().setPosition({static_cast<float>(i % 50) * 1.6f - 40, 0, static_cast<float>(i / 50) * 1.6f});
    obj.transform().setEulerAngles({0, static_cast<float>(i * 37 % 360), 0});
    obj.addComponent<MeshFilter>().mesh = meshes[i % 3];
    // Materials are dealt out in turn, so materialsCount must be at least 1. With 20 materials and
    // 3 meshes there are 60 different pairs; with 2,000 no two objects share a material.
    obj.addComponent<MeshRenderer>().materials = {mats[static_cast<size_t>(i) % mats.size()]};
  }
  return s;
}

void renderFrames(benchmark::State& state, int materials) {
  Scene s = build(2000, materials);
  if (!s.window) {
    state.SkipWithError("no GL context");
    return;
  }
  // One untimed frame, waited for with glFinish, keeps first-use work out of the loop.
  s.world->step(1 / 60.0f);
  glFinish();
  for (auto _ : state) {
    s.world->step(1 / 60.0f);
    glFinish();  // count the drawing, not just the submission
  }
  // The counters must be read before the world is reset below, because the world owns the
  // renderer.
  state.counters["drawCalls"] = s.renderer->stats().drawCalls;
  state.counters["instances"] = s.renderer->stats().instances;
  state.counters["culled"] = s.renderer->stats().culled;
  state.SetLabel("2000 objects, 1280x720, " + std::to_string(materials) + " materials");
  s.world.reset();
}

void BM_Render2000Objects(benchmark::State& state) { renderFrames(state, 20); }
BENCHMARK(BM_Render2000Objects)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_Render2000ObjectsOneMaterialEach(benchmark::State& state) { renderFrames(state, 2000); }
BENCHMARK(BM_Render2000ObjectsOneMaterialEach)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace hantu
