#pragma once
// Sizes a flat map picture to its sprite's width once, and flattens it (z scale 0).
#include "platform/core/Component.h"

namespace hantu {
class SpriteRenderer;
}

namespace game {

using namespace hantu;

class AutoSizeMap : public Component {
 public:
  Ref<SpriteRenderer> render;

  void start() override;
};

}  // namespace game
