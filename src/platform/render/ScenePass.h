#pragma once
// Draws the scene as one camera sees it, into the target that is bound: the camera's clear
// (sky, colour, depth or nothing), then its opaque surfaces, then the transparent ones back
// to front (sprites, 3D text and particles among them) with depth writes off, then the
// world-space text and pictures that are drawn over the scene, with no depth test.
#include <vector>

#include "platform/render/DrawItems.h"
#include "platform/render/GlShaders.h"
#include "platform/render/InstanceBuffer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ShadowPass.h"

namespace hantu {

class Camera;
class GpuCache;

// The lights every camera shares this frame: up to four, the main one first.
struct FrameLights {
  int count = 0;
  float direction[12] = {};
  float color[12] = {};
  static FrameLights of(const SceneLists& scene);
};

class ScenePass {
 public:
  // `avoidTexture` is the texture being drawn into, which nothing may sample meanwhile.
  void draw(const Camera& camera, const SceneLists& scene, const std::vector<Surface>& surfaces, const FrameLights& lights,
            const RenderLook& look, const ShadowInfo& shadow, GpuCache& gpu, GLuint avoidTexture, RenderStats& stats);

 private:
  void clear(const Camera& camera, const CameraView& view, const RenderLook& look, RenderStats& stats);
  void setFrameUniforms(const CameraView& view, const FrameLights& lights, const RenderLook& look, const ShadowInfo& shadow);
  int drawList(const std::vector<DrawItem>& items, size_t first, GLuint avoidTexture);

  SceneProgram scene_;
  SkyProgram sky_;
  InstanceBuffer instances_;
  CameraLists lists_;
  GLuint emptyVao_ = 0;
};

}  // namespace hantu
