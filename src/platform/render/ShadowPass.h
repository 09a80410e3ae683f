#pragma once
// The shadow map: the opaque surfaces that cast shadows, drawn as depth from the main light
// into one square map that covers a sphere around the main camera's view, out to the
// scene's shadow distance. The scene pass compares against it.
#include <epoxy/gl.h>

#include <glm/mat4x4.hpp>
#include <vector>

#include "platform/render/DrawItems.h"
#include "platform/render/GlShaders.h"
#include "platform/render/InstanceBuffer.h"

namespace hantu {

class Camera;
class Light;
struct RenderLook;

// What the scene pass needs to read the map; `on` false when nothing casts this frame.
struct ShadowInfo {
  bool on = false;
  GLuint depthTexture = 0;
  glm::mat4 matrix{1};  // world to map coordinates (0..1 in x, y and depth)
  float strength = 0;
  float texel = 0;      // of the map, in map coordinates; 0 for hard shadows
  float normalOffset = 0;
  float bias = 0;
  float fadeStart = 0, fadeEnd = 0;  // distance from the camera over which shadows fade out
};

class ShadowPass {
 public:
  static constexpr int kMapSize = 1024;

  ShadowPass() = default;
  ~ShadowPass();
  ShadowPass(const ShadowPass&) = delete;
  ShadowPass& operator=(const ShadowPass&) = delete;

  // Draws the map when the main light casts shadows and there is a camera to fit it to.
  ShadowInfo draw(const Light* mainLight, const Camera* camera, const RenderLook& look,
                  const std::vector<Surface>& surfaces, RenderStats& stats);

 private:
  void ensureMap();
  ShadowProgram program_;
  InstanceBuffer instances_;
  std::vector<DrawItem> casters_;
  GLuint fbo_ = 0, depth_ = 0;
};

}  // namespace hantu
