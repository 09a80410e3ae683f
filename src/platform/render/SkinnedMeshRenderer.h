#pragma once
// A character's visible body, assembled from parts: each part is a mesh placed relative to
// a bone (a child transform that animation moves) or to the renderer's own object, drawn
// with one of the renderer's material slots tinted by the part's colour, or with its own
// colour alone (materialSlot -1: eyes that no skin should recolour). Hiding the renderer
// hides every part (first person hides the body this way).
#include <string>
#include <vector>

#include "platform/core/Arg.h"
#include "platform/math/Quat.h"
#include "platform/render/Renderer.h"

namespace hantu {

struct ModelPart {
  std::string name;
  std::string mesh = "sphere";
  TransformRef bone;  // none: the renderer's object
  Vec3 position;
  Quat rotation;
  Vec3 scale{1, 1, 1};
  int materialSlot = 0;
  Color color = Color::white();
};

class SkinnedMeshRenderer : public Renderer {
 public:
  std::vector<ModelPart> parts;
  // Drawn as a whole when there are no parts.
  std::string mesh;
};

}  // namespace hantu
