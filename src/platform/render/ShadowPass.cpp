#include "platform/render/ShadowPass.h"

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"

namespace hantu {
namespace {

// Casters this far beyond the view's sphere, toward the light, still throw shadows into it
// (a tall tree just outside the picture).
constexpr float kReachBehind = 60;

struct LightBox {
  glm::mat4 viewProj;
  float radius;
  float depthRange;
};

// A sphere around the part of the camera's view that gets shadows, seen along the light. The
// sphere's centre moves in whole texels of the map, so edges do not crawl as the camera moves.
LightBox fit(const Light& light, const Camera& camera, float distance) {
  float near = std::max(camera.nearClipPlane, 1e-3f);
  float far = std::clamp(distance, near + 0.1f, std::max(camera.farClipPlane, near + 0.1f));
  Vec3 corners[8];
  Vec3 center;
  for (int i = 0; i < 8; ++i) {
    corners[i] = camera.viewportToWorldPoint({static_cast<float>(i & 1), static_cast<float>((i >> 1) & 1), i < 4 ? near : far});
    center = center + corners[i] * 0.125f;
  }
  float radius = 0;
  for (const Vec3& c : corners) radius = std::max(radius, (c - center).length());
  radius = std::ceil(radius);
  Quat q = light.transform().rotation();
  Vec3 right = q * Vec3::right(), up = q * Vec3::up(), forward = q * Vec3::forward();
  float texel = 2 * radius / ShadowPass::kMapSize;
  float x = std::floor(dot(center, right) / texel) * texel, y = std::floor(dot(center, up) / texel) * texel;
  Vec3 snapped = right * x + up * y + forward * dot(center, forward);
  glm::mat4 world = glm::translate(glm::mat4(1), glm::vec3(snapped.x, snapped.y, snapped.z)) *
                    glm::mat4_cast(glm::quat(q.w, q.x, q.y, q.z));
  glm::mat4 proj = glm::orthoLH_NO(-radius, radius, -radius, radius, -radius - kReachBehind, radius);
  return {proj * glm::inverse(world), radius, 2 * radius + kReachBehind};
}

}  // namespace

ShadowPass::~ShadowPass() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (depth_) glDeleteTextures(1, &depth_);
}

void ShadowPass::ensureMap() {
  if (fbo_) return;
  glGenTextures(1, &depth_);
  glBindTexture(GL_TEXTURE_2D, depth_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kMapSize, kMapSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
}

ShadowInfo ShadowPass::draw(const Light* light, const Camera* camera, const RenderLook& look,
                            const std::vector<Surface>& surfaces, RenderStats& stats) {
  ShadowInfo info;
  if (!light || !camera || light->shadows == LightShadows::None || light->intensity <= 0 || look.shadowDistance <= 0)
    return info;
  LightBox box = fit(*light, *camera, look.shadowDistance);
  Frustum frustum = Frustum::of(box.viewProj);
  casters_.clear();
  for (const Surface& s : surfaces) {
    if (!s.castsShadow || !frustum.sees(s.center, s.radius)) continue;
    // Depth alone: picture and lighting do not matter, so casters of one mesh share a call.
    DrawItem caster = s.item;
    caster.texture = 0;
    caster.flags = 0;
    casters_.push_back(caster);
  }
  sortForBatches(casters_);
  stats.shadowCasters = static_cast<int>(casters_.size());

  ensureMap();
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, kMapSize, kMapSize);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  if (instances_.upload({&casters_})) {
    program_.use();
    glUniformMatrix4fv(program_.viewProj, 1, GL_FALSE, glm::value_ptr(box.viewProj));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // The faces turned to the light cast; a plane or a leaf faces up, so it still does.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3);
    stats.shadowDrawCalls += instances_.draw(casters_, 0, [](const DrawItem&) {});
    glDisable(GL_POLYGON_OFFSET_FILL);
  }

  float worldTexel = 2 * box.radius / kMapSize;
  glm::mat4 toMap = glm::translate(glm::mat4(1), glm::vec3(0.5f)) * glm::scale(glm::mat4(1), glm::vec3(0.5f));
  info.on = true;
  info.depthTexture = depth_;
  info.matrix = toMap * box.viewProj;
  info.strength = std::clamp(light->shadowStrength, 0.0f, 1.0f);
  info.texel = light->shadows == LightShadows::Soft ? 1.0f / kMapSize : 0.0f;
  info.normalOffset = worldTexel * 1.5f;
  info.bias = 0.02f / box.depthRange;
  info.fadeEnd = look.shadowDistance;
  info.fadeStart = look.shadowDistance * 0.8f;
  return info;
}

}  // namespace hantu
