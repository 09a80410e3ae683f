#pragma once
// Shows only the chosen character's model (or marker) of a list indexed by character id.
#include <vector>

#include "platform/core/Component.h"

namespace shop {

using namespace hantu;

class AutoHideKarakter : public Component {
 public:
  std::vector<Ref<SceneObject>> Karakter;

  void start() override;
};

}  // namespace shop
