/*
 * Registers the 3D text's fields, its anchor names and setText, and turns an anchor into a pivot.
 */
#include "platform/render/TextMesh3D.h"

#include "platform/core/Registry.h"

namespace hantu {

HANTU_ENUM(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight);

HANTU_COMPONENT(TextMesh3D) {
  t.field("text", &TextMesh3D::text);
  t.field("color", &TextMesh3D::color);
  t.field("fontSize", &TextMesh3D::fontSize);
  t.field("characterSize", &TextMesh3D::characterSize);
  t.field("anchor", &TextMesh3D::anchor);
  t.field("faceCamera", &TextMesh3D::faceCamera);
  t.field("bold", &TextMesh3D::bold);
  t.field("overlay", &TextMesh3D::overlay);
  t.entry("setText", &TextMesh3D::setText);
}

// Relies on the enumerators standing in rows of three from the top left: MiddleRight is 5, so x is
// 2 * 0.5 = 1 and y is 1 - 1 * 0.5 = 0.5.
Vec2 anchorPivot(TextAnchor anchor) {
  auto i = static_cast<int>(anchor);
  float x = static_cast<float>(i % 3) * 0.5f;
  float y = 1.0f - static_cast<float>(i / 3) * 0.5f;
  return {x, y};
}

}  // namespace hantu
