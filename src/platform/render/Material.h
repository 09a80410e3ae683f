#pragma once
// How a surface looks: a colour, an optional picture with a scroll offset and tiling, lit or
// unlit. Stored as JSON under assets/ ("materials/Kafan.json"):
//   { "color": [1, 1, 1, 1], "mainTexture": "pictures/kafan.png",
//     "mainTextureOffset": [0, 0], "mainTextureScale": [1, 1], "unlit": false }
// A file that is missing or malformed gives one warning naming it and the magenta
// placeholder, so the fault shows on screen instead of stopping the scene.
#include <memory>
#include <string>

#include "platform/core/Asset.h"
#include "platform/math/Vec.h"

namespace hantu {

class Texture;

class Material : public Asset {
 public:
  Color color = Color::white();
  std::shared_ptr<Texture> mainTexture;
  Vec2 mainTextureOffset{0, 0};
  Vec2 mainTextureScale{1, 1};
  bool unlit = false;
  bool placeholder = false;

  // A copy the caller may change without touching the original (a renderer's instance).
  std::shared_ptr<Material> instantiate() const;
  // Drawn with blending after the opaque surfaces.
  bool isTransparent() const { return color.a < 0.999f; }

  static std::shared_ptr<Material> makePlaceholder(const std::string& name);
  // Parses the JSON text of a material; throws std::runtime_error naming what is wrong.
  static std::shared_ptr<Material> parse(const std::string& text, const std::string& fileForMessages);
};

}  // namespace hantu
