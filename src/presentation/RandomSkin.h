#pragma once
// Dresses a character model in one of several materials, drawn once when the scene starts, so
// a crowd of the same model does not look alike.
#include <memory>
#include <vector>

#include "platform/core/Component.h"

namespace hantu {
class Material;
class SkinnedMeshRenderer;
}  // namespace hantu

namespace game {

using namespace hantu;

class RandomSkin : public Component {
 public:
  Ref<SkinnedMeshRenderer> Mesh;
  std::vector<std::shared_ptr<Material>> _Mat;

  void start() override;
};

}  // namespace game
