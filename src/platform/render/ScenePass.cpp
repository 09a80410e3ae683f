/*
 * Draws one camera's view of the gathered scene through OpenGL. draw() clears the target, builds
 * the camera's three item lists, uploads them into one instance buffer, sets the uniforms once,
 * then draws the lists in turn. Blend and depth state carries over from one step to the next, so
 * the order of the calls matters.
 */
#include "platform/render/ScenePass.h"

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/Camera.h"
#include "platform/render/GpuCache.h"
#include "platform/render/Light.h"
#include "platform/render/SceneGather.h"

namespace hantu {
namespace {

void setBlending(bool blended) {
  if (blended) {
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: source alpha 0.5 over 1
    // gives 0.5 + 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
  } else {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
}

void setColor3(GLint location, Color c) { glUniform3f(location, c.r, c.g, c.b); }

}  // namespace

FrameLights FrameLights::of(const SceneLists& scene) {
  FrameLights l;
  auto put = [&](Vec3 d, Color c) {
    float* dir = &l.direction[l.count * 3];
    float* col = &l.color[l.count * 3];
    dir[0] = d.x, dir[1] = d.y, dir[2] = d.z;
    col[0] = c.r, col[1] = c.g, col[2] = c.b;
    ++l.count;
  };
  // A scene without any light still shows its shapes.
  if (!scene.sceneHasLights) put(Vec3{0.3f, -1, 0.5f}.normalized(), {0.8f, 0.8f, 0.8f, 1});
  for (const Light* light : scene.lights) {
    // The arrays have 12 floats, three for each light, so a fifth light would write past their
    // end.
    if (l.count == 4) break;
    Color c = light->color;
    put(light->transform().forward(), {c.r * light->intensity, c.g * light->intensity, c.b * light->intensity, 1});
  }
  return l;
}

void ScenePass::draw(const Camera& camera, const SceneLists& scene, const std::vector<Surface>& surfaces,
                     const FrameLights& lights, const RenderLook& look, const ShadowInfo& shadow, GpuCache& gpu,
                     GLuint avoidTexture, RenderStats& stats) {
  CameraView view = CameraView::of(camera);
  clear(camera, view, look, stats);
  buildCameraLists(view, surfaces, scene, gpu, lists_, stats);
  // On false nothing more is drawn, but the clear has already been done.
  if (!instances_.upload({&lists_.opaque, &lists_.transparent, &lists_.overlay})) return;
  setFrameUniforms(view, lights, look, shadow);
  glEnable(GL_DEPTH_TEST);
  // Equal depth passes, so a mesh drawn again with its next material slot is not rejected by its
  // own first drawing.
  glDepthFunc(GL_LEQUAL);
  glFrontFace(GL_CCW);

  setBlending(false);
  stats.drawCalls += drawList(lists_.opaque, 0, avoidTexture);
  setBlending(true);
  // A list starts where the one before it ends in the shared buffer: with 10 opaque and 4
  // transparent items, transparent starts at 10 and overlay at 14.
  stats.drawCalls += drawList(lists_.transparent, lists_.opaque.size(), avoidTexture);
  glDisable(GL_DEPTH_TEST);
  stats.drawCalls += drawList(lists_.overlay, lists_.opaque.size() + lists_.transparent.size(), avoidTexture);
  stats.instances += static_cast<int>(lists_.opaque.size() + lists_.transparent.size() + lists_.overlay.size());
  glDepthMask(GL_TRUE);
}

void ScenePass::clear(const Camera& cam, const CameraView& view, const RenderLook& look, RenderStats& stats) {
  // glClear obeys the depth mask, so with writes still off the depth clears below would do
  // nothing.
  glDepthMask(GL_TRUE);
  switch (cam.clearFlags) {
    case ClearFlags::Sky: {
      glClear(GL_DEPTH_BUFFER_BIT);
      glDisable(GL_DEPTH_TEST);
      glDisable(GL_BLEND);
      sky_.use();
      glm::mat4 inv = glm::inverse(view.viewProj);
      glUniformMatrix4fv(sky_.invViewProj, 1, GL_FALSE, glm::value_ptr(inv));
      setColor3(sky_.top, look.skyTopColor);
      setColor3(sky_.horizon, look.skyHorizonColor);
      setColor3(sky_.bottom, look.skyBottomColor);
      // The draw reads no vertex buffer, but a core profile still needs a vertex array bound.
      if (!emptyVao_) glGenVertexArrays(1, &emptyVao_);
      glBindVertexArray(emptyVao_);
      glDrawArrays(GL_TRIANGLES, 0, 3);
      ++stats.drawCalls;
      break;
    }
    case ClearFlags::SolidColor: {
      Color c = cam.backgroundColor;
      glClearColor(c.r, c.g, c.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    case ClearFlags::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
    case ClearFlags::Nothing: break;
  }
}

void ScenePass::setFrameUniforms(const CameraView& v, const FrameLights& lights, const RenderLook& look,
                                 const ShadowInfo& shadow) {
  scene_.use();
  glUniformMatrix4fv(scene_.viewProj, 1, GL_FALSE, glm::value_ptr(v.viewProj));
  setColor3(scene_.ambient, look.ambientColor);
  glUniform1i(scene_.lightCount, lights.count);
  glUniform3fv(scene_.lightDir, 4, lights.direction);
  glUniform3fv(scene_.lightColor, 4, lights.color);
  glUniform3f(scene_.cameraPos, v.position.x, v.position.y, v.position.z);
  glUniform1i(scene_.fog, look.fog && v.fog ? 1 : 0);
  setColor3(scene_.fogColor, look.fogColor);
  glUniform2f(scene_.fogRange, look.fogStart, look.fogEnd);
  glUniform1i(scene_.tex, 0);
  glUniform1i(scene_.shadowMap, 1);
  // The shadow belongs to the first light, which is the main one only when the scene has lights.
  glUniform1i(scene_.shadows, shadow.on ? 1 : 0);
  if (shadow.on) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadow.depthTexture);
    glUniformMatrix4fv(scene_.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadow.matrix));
    glUniform1f(scene_.shadowStrength, shadow.strength);
    glUniform2f(scene_.shadowTexel, shadow.texel, shadow.texel);
    glUniform1f(scene_.shadowNormalOffset, shadow.normalOffset);
    glUniform1f(scene_.shadowBias, shadow.bias);
    glUniform2f(scene_.shadowFade, shadow.fadeStart, shadow.fadeEnd);
  }
  // drawList binds pictures without choosing a unit, so unit 0 must be active again or they would
  // replace the shadow map on unit 1.
  glActiveTexture(GL_TEXTURE0);
}

int ScenePass::drawList(const std::vector<DrawItem>& items, size_t first, GLuint avoidTexture) {
  return instances_.draw(items, first, [&](const DrawItem& it) {
    // Sampling the texture being drawn into is undefined in OpenGL, so such an item is drawn as if
    // it had no picture.
    GLuint tex = it.texture == avoidTexture ? 0 : it.texture;
    glUniform1i(scene_.hasTex, tex ? 1 : 0);
    glUniform1i(scene_.lit, (it.flags & kLit) ? 1 : 0);
    if (tex) glBindTexture(GL_TEXTURE_2D, tex);
    if (it.flags & kDoubleSided)
      glDisable(GL_CULL_FACE);
    else
      glEnable(GL_CULL_FACE);
  });
}

}  // namespace hantu
