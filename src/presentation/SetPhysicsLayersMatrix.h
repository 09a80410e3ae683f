#pragma once
// Scene set-up: objects on physics layer 2 pass through each other (loot, effects).
#include "platform/core/Component.h"

namespace game {

using namespace hantu;

class SetPhysicsLayersMatrix : public Component {
 public:
  void onCreate() override;
};

}  // namespace game
