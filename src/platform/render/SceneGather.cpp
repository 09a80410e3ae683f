/*
 * Builds one frame's lists of what gets drawn, by type, from the world. The enabled helper drops
 * switched-off components from a search, and cameras and lights are then put in the order the
 * passes rely on: cameras by rising depth, lights by falling intensity.
 */
#include "platform/render/SceneGather.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraEffects.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh3D.h"

namespace hantu {
namespace {

template <class T>
std::vector<T*> enabled(World& world) {
  std::vector<T*> out = world.findComponents<T>();
  std::erase_if(out, [](T* c) { return !c->enabled(); });
  return out;
}

}  // namespace

SceneLists gatherScene(World& world) {
  SceneLists s;
  s.cameras = enabled<Camera>(world);
  std::stable_sort(s.cameras.begin(), s.cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  s.lights = enabled<Light>(world);
  // FrameLights::of takes lights from the front and stops at four, so this order decides which are
  // dropped; equal ones keep the world's order.
  std::stable_sort(s.lights.begin(), s.lights.end(), [](Light* a, Light* b) { return a->intensity > b->intensity; });
  s.sceneHasLights = !s.lights.empty() || world.findComponent<Light>(true);
  s.meshes = enabled<MeshRenderer>(world);
  s.bodies = enabled<SkinnedMeshRenderer>(world);
  s.sprites = enabled<SpriteRenderer>(world);
  s.labels = enabled<TextMesh3D>(world);
  s.emitters = enabled<ParticleSystem>(world);
  s.effects = world.findComponent<CameraEffects>();
  return s;
}

}  // namespace hantu
