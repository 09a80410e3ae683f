#pragma once
// A flat picture in the world, in its object's x-y plane (seen along +z), or turned toward
// the camera. `size` is the drawn width in world units; the height follows the picture's
// proportions (square without a picture). Drawn from both sides and unlit.
#include <memory>

#include "platform/core/Component.h"
#include "platform/math/Vec.h"

namespace hantu {

class Texture;

class SpriteRenderer : public Component {
 public:
  Color color = Color::white();
  std::shared_ptr<Texture> texture;
  float size = 1;
  bool faceCamera = false;
  // Drawn over the scene, so nothing in front hides it (a bar over a head).
  bool overlay = false;

  Color getColor() const { return color; }
  void setColor(Color c) { color = c; }
  // Height for the current picture.
  float height() const;
};

}  // namespace hantu
