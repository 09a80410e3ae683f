#pragma once
// A camera on a scene object. Its maths works without a window, so game code can convert
// between screen, viewport and world and cast rays headless.
//
// Conventions: screen points are pixels with the origin at the bottom-left corner and y up;
// viewport points run 0..1 from the bottom-left; the z of a screen or viewport point is the
// distance in world units in front of the camera (along its forward axis). The camera looks
// along its object's +z with +y up.
#include <glm/mat4x4.hpp>
#include <memory>

#include "platform/core/Component.h"
#include "platform/math/Ray.h"
#include "platform/math/Vec.h"

namespace hantu {

class Texture;

enum class ClearFlags { Sky, SolidColor, DepthOnly, Nothing };

class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  bool orthographic = false;
  float orthographicSize = 5;  // half the view height in world units
  ClearFlags clearFlags = ClearFlags::SolidColor;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  float depth = 0;       // cameras draw in increasing depth; a later one draws over
  int cullingMask = -1;  // layers drawn, one bit per layer
  // Whether the scene's fog (RenderSettings) covers what this camera draws; a map seen from
  // above keeps every region clear with it off.
  bool fog = true;
  // A render texture (ui/Texture.h) to draw into instead of the screen; an interface image
  // or a material shows it. Such cameras draw before the ones that draw to the screen.
  std::shared_ptr<Texture> targetTexture;

  // The first enabled camera on an active object tagged "MainCamera", else the first
  // enabled camera; nullptr when there is none.
  static Camera* main(World& world);

  // The screen the conversions use (input/Screen.h): the window's drawable size, or
  // 1280 × 720 headless.
  static Vec2 screenSize();
  // The pixels this camera draws: its render texture's size, else the screen's. Its screen
  // points are pixels of that picture.
  Vec2 pixelSize() const;

  float aspect() const;
  glm::mat4 viewMatrix() const;
  // The view with the shake offset; only drawing uses it, so conversions stay steady.
  glm::mat4 renderViewMatrix() const;
  glm::mat4 projectionMatrix() const;
  glm::mat4 viewProjection() const { return projectionMatrix() * viewMatrix(); }

  Vec3 worldToViewportPoint(Vec3 world) const;
  Vec3 viewportToWorldPoint(Vec3 viewport) const;
  Vec3 worldToScreenPoint(Vec3 world) const;
  Vec3 screenToWorldPoint(Vec3 screen) const;
  Vec3 screenToViewportPoint(Vec3 screen) const;
  Vec3 viewportToScreenPoint(Vec3 viewport) const;
  // From the near plane through the point; the direction has unit length.
  Ray screenPointToRay(Vec2 screen) const;
  Ray viewportPointToRay(Vec2 viewport) const;

  // Added to the view position while drawing (camera shake); never written to the transform.
  Vec3 renderOffset;
};

}  // namespace hantu
