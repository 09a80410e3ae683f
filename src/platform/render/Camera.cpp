/*
 * Works out a camera's view and projection matrices and converts points between world, viewport
 * and screen. Viewport space is the hub: the screen functions only scale by pixelSize() and hand
 * over to the viewport ones, and rays are built from unprojected viewport points.
 * worldToViewportPoint() goes through the projection matrix while viewportToWorldPoint() works out
 * the same half-extents by hand, so a change to one needs a matching change in the other.
 */
#include "platform/render/Camera.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/input/Screen.h"
#include "platform/ui/Texture.h"

namespace hantu {
namespace {

glm::vec3 toGlm(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 fromGlm(glm::vec3 v) { return {v.x, v.y, v.z}; }

}  // namespace

HANTU_ENUM(ClearFlags, Sky, SolidColor, DepthOnly, Nothing);

HANTU_COMPONENT(Camera) {
  t.field("fieldOfView", &Camera::fieldOfView);
  t.field("nearClipPlane", &Camera::nearClipPlane);
  t.field("farClipPlane", &Camera::farClipPlane);
  t.field("orthographic", &Camera::orthographic);
  t.field("orthographicSize", &Camera::orthographicSize);
  t.field("clearFlags", &Camera::clearFlags);
  t.field("backgroundColor", &Camera::backgroundColor);
  t.field("depth", &Camera::depth);
  t.field("cullingMask", &Camera::cullingMask);
  t.field("fog", &Camera::fog);
  t.field("targetTexture", &Camera::targetTexture);
}

Camera* Camera::main(World& world) {
  // Holds the fallback while the search goes on for a tagged camera, which wins even when it comes
  // later.
  Camera* first = nullptr;
  for (Camera* c : world.findComponents<Camera>()) {
    if (!c->enabled()) continue;
    if (c->object().compareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

Vec2 Camera::screenSize() { return Screen::size(); }

Vec2 Camera::pixelSize() const {
  if (targetTexture && targetTexture->isRenderTarget())
    return {static_cast<float>(targetTexture->width()), static_cast<float>(targetTexture->height())};
  return screenSize();
}

float Camera::aspect() const {
  Vec2 s = pixelSize();
  return s.y > 0 ? s.x / s.y : 1.0f;
}

namespace {
// Builds the pose from position and rotation only, then inverts it, so the object's own scale is
// left out of the view.
glm::mat4 viewOf(const Transform& t, Vec3 offset) {
  Quat q = t.rotation();
  glm::mat4 world = glm::translate(glm::mat4(1), toGlm(t.position() + offset)) *
                    glm::mat4_cast(glm::quat(q.w, q.x, q.y, q.z));
  return glm::inverse(world);
}
}  // namespace

glm::mat4 Camera::viewMatrix() const { return viewOf(transform(), {}); }
glm::mat4 Camera::renderViewMatrix() const { return viewOf(transform(), renderOffset); }

glm::mat4 Camera::projectionMatrix() const {
  // The projections divide by f - n, so the planes must not meet: near 0 and far 0 become 0.0001
  // and 0.0011.
  float n = std::max(nearClipPlane, 1e-4f);
  float f = std::max(farClipPlane, n + 1e-3f);
  // View space has x right, y up and z forward, so the left-handed projections apply.
  if (orthographic) {
    float h = orthographicSize, w = h * aspect();
    return glm::orthoLH_NO(-w, w, -h, h, n, f);
  }
  return glm::perspectiveLH_NO(glm::radians(clamp(fieldOfView, 0.01f, 179)), aspect(), n, f);
}

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
  glm::vec4 view = viewMatrix() * glm::vec4(toGlm(world), 1);
  glm::vec4 clip = projectionMatrix() * view;
  // In perspective w is the view depth, so 0 means a point level with the camera, which has no
  // place in the picture.
  if (clip.w == 0) return {0.5f, 0.5f, view.z};
  glm::vec3 ndc = glm::vec3(clip) / clip.w;
  // z is the view depth, not a depth-buffer value. In perspective a point behind the camera has a
  // negative z, and dividing by its negative w has mirrored x and y, so check z before using them.
  return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, view.z};
}

Vec3 Camera::viewportToWorldPoint(Vec3 vp) const {
  // A point at view depth z: for a perspective camera the frustum widens with distance.
  float nx = vp.x * 2 - 1, ny = vp.y * 2 - 1;
  glm::vec3 view;
  if (orthographic) {
    float h = orthographicSize, w = h * aspect();
    view = {nx * w, ny * h, vp.z};
  } else {
    float tanHalf = std::tan(glm::radians(clamp(fieldOfView, 0.01f, 179)) * 0.5f);
    // With a 90 degree field of view and aspect 2, tanHalf is 1, so viewport (1, 1) at depth 10
    // gives view (20, 10, 10).
    view = {nx * tanHalf * aspect() * vp.z, ny * tanHalf * vp.z, vp.z};
  }
  glm::vec4 world = glm::inverse(viewMatrix()) * glm::vec4(view, 1);
  return fromGlm(glm::vec3(world));
}

Vec3 Camera::screenToViewportPoint(Vec3 s) const {
  Vec2 size = pixelSize();
  return {size.x > 0 ? s.x / size.x : 0, size.y > 0 ? s.y / size.y : 0, s.z};
}

Vec3 Camera::viewportToScreenPoint(Vec3 v) const {
  Vec2 size = pixelSize();
  return {v.x * size.x, v.y * size.y, v.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const { return viewportToScreenPoint(worldToViewportPoint(world)); }

Vec3 Camera::screenToWorldPoint(Vec3 screen) const { return viewportToWorldPoint(screenToViewportPoint(screen)); }

Ray Camera::viewportPointToRay(Vec2 vp) const {
  float n = std::max(nearClipPlane, 1e-4f);
  Vec3 origin = viewportToWorldPoint({vp.x, vp.y, n});
  Vec3 direction;
  // Orthographic rays are parallel. In perspective the points at depths n and 2n lie on one line
  // through the camera, so their difference gives the direction.
  if (orthographic)
    direction = transform().forward();
  else
    direction = (viewportToWorldPoint({vp.x, vp.y, n * 2}) - origin).normalized();
  return {origin, direction};
}

Ray Camera::screenPointToRay(Vec2 screen) const {
  Vec3 vp = screenToViewportPoint({screen.x, screen.y, 0});
  return viewportPointToRay({vp.x, vp.y});
}

}  // namespace hantu
