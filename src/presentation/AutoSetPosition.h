#pragma once
// Pins its object to one place in the world every frame, whatever its parent does.
#include "platform/core/Component.h"

namespace game {

using namespace hantu;

class AutoSetPosition : public Component {
 public:
  Vec3 Posisi;

  void update() override;
};

}  // namespace game
