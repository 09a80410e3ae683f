#pragma once
// Spins its object by a fixed step every frame (a spinning pickup); the step is per frame,
// not per second, so the game's target frame rate sets the speed.
#include "platform/core/Component.h"

namespace game {

using namespace hantu;

class Rotasi : public Component {
 public:
  Vec3 Value;

  void update() override;
};

}  // namespace game
