#pragma once
// A teleport marker on the world map. Selecting it pops it to five times its size and eases it
// back, and makes its teleport point the destination.
#include "platform/core/Component.h"
#include "platform/math/Vec.h"

namespace game {

using namespace hantu;

class v_OnClickObject : public Component {
 public:
  Vec3 SaveVector;

  void onEnable() override;
  void OnCliked();

  static constexpr float kPopScale = 5;
  static constexpr float kPopSeconds = 0.5f;
};

}  // namespace game
