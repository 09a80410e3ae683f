#pragma once
// What the scene passes draw: items (a mesh surface, a picture, a lighting mode and one
// instance of per-object data), sorted so that items sharing mesh, surface, picture and mode
// lie next to each other and go out as one instanced draw call.
#include <epoxy/gl.h>

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/math/Quat.h"
#include "platform/math/Vec.h"
#include "platform/render/Mesh.h"

namespace hantu {

class Camera;
class GpuCache;
class Transform;
struct GpuMesh;
struct SceneLists;

struct RenderStats {
  int drawCalls = 0;  // of the cameras and the interface
  int instances = 0;
  int culled = 0;
  int shadowDrawCalls = 0;
  int shadowCasters = 0;
};

// Per-instance attributes, in the layout the mesh programs read.
struct Instance {
  float model[16];
  float color[4];
  float uvST[4];  // texture scale, then offset
};

enum ItemFlags : uint8_t { kLit = 1, kDoubleSided = 2 };

struct DrawItem {
  const GpuMesh* mesh = nullptr;
  SubMesh range;
  GLuint texture = 0;
  uint8_t flags = 0;
  float depth = 0;  // along the camera's forward, for sorting back to front
  Instance instance;
};

bool sameBatch(const DrawItem& a, const DrawItem& b);
// Puts items of one batch next to each other.
void sortForBatches(std::vector<DrawItem>& items);

struct Frustum {
  glm::vec4 planes[6];
  static Frustum of(const glm::mat4& viewProjection);
  bool sees(glm::vec3 center, float radius) const;
};

// A mesh surface placed in the world, gathered once a frame and culled by every camera and
// by the light.
struct Surface {
  DrawItem item;
  glm::vec3 center;
  float radius = 0;
  int layer = 0;
  bool transparent = false;
  bool castsShadow = false;
};

std::vector<Surface> placeSurfaces(const SceneLists& scene, GpuCache& gpu);

struct CameraView {
  glm::mat4 viewProj;
  Frustum frustum;
  Vec3 position;
  Vec3 forward;
  Quat rotation;
  int mask = -1;
  bool fog = true;
  static CameraView of(const Camera& camera);
  bool showsLayer(int layer) const { return (mask >> layer) & 1; }
};

// One camera's draw lists: opaque surfaces grouped; transparent ones (with sprites, 3D text
// and particles) back to front; and world-space text and pictures drawn over the scene.
struct CameraLists {
  std::vector<DrawItem> opaque, transparent, overlay;
};

void buildCameraLists(const CameraView& view, const std::vector<Surface>& surfaces, const SceneLists& scene,
                      GpuCache& gpu, CameraLists& out, RenderStats& stats);

glm::mat4 worldMatrix(const Transform& t);
void setInstance(Instance& inst, const glm::mat4& m, Color c, Vec2 scale, Vec2 offset);

}  // namespace hantu
