#pragma once
// What the renderer reads from the world each frame: the enabled components that draw, on
// active objects. Gathered in one place so the renderer can read the world's per-type lists
// as they become available without touching the passes.
#include <vector>

namespace hantu {

class World;
class Camera;
class CameraEffects;
class Light;
class MeshRenderer;
class ParticleSystem;
class SkinnedMeshRenderer;
class SpriteRenderer;
class TextMesh3D;

struct SceneLists {
  std::vector<Camera*> cameras;  // in increasing depth
  std::vector<Light*> lights;    // brightest first
  bool sceneHasLights = false;   // any Light at all, enabled or not, on any object
  std::vector<MeshRenderer*> meshes;
  std::vector<SkinnedMeshRenderer*> bodies;
  std::vector<SpriteRenderer*> sprites;
  std::vector<TextMesh3D*> labels;
  std::vector<ParticleSystem*> emitters;
  CameraEffects* effects = nullptr;
};

SceneLists gatherScene(World& world);

}  // namespace hantu
