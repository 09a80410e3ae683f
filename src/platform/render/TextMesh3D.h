#pragma once
// Text in the world: a label that always faces the camera, or lies in its object's x-y plane
// and reads correctly when seen along the object's +z.
#include <string>

#include "platform/core/Component.h"
#include "platform/math/Vec.h"

namespace hantu {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class TextMesh3D : public Component {
 public:
  std::string text;
  Color color = Color::white();
  int fontSize = 48;           // pixels of the rasterised text: sharper, not bigger
  float characterSize = 0.5f;  // world height of one line of text
  TextAnchor anchor = TextAnchor::MiddleCenter;
  bool faceCamera = true;
  bool bold = false;
  // Drawn over the scene, after everything else in it, so nothing in front hides it
  // (damage numbers over the head that was hit). It still sits at its place in the world.
  bool overlay = false;

  // The game's "3D text" operations.
  const std::string& getText() const { return text; }
  void setText(const std::string& value) { text = value; }
  Color getColor() const { return color; }
  void setColor(Color c) { color = c; }
};

// The anchor as a fraction of the text box from its lower-left corner.
Vec2 anchorPivot(TextAnchor anchor);

}  // namespace hantu
