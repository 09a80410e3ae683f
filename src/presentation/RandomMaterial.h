#pragma once
// Gives its renderer a random look each time it is enabled: one of several materials, laid
// over the base one in the second slot (a patch of moss, a painted pattern).
#include <memory>
#include <vector>

#include "platform/core/Component.h"

namespace hantu {
class Material;
class Renderer;
}  // namespace hantu

namespace game {

using namespace hantu;

class RandomMaterial : public Component {
 public:
  std::vector<std::shared_ptr<Material>> Materialnya;
  Ref<Renderer> render;

  void onEnable() override;
};

}  // namespace game
