#pragma once
// Follows the player over the ground at a fixed height (a shadow, a marker ring), catching up
// by a share of the distance that grows with the frame time.
#include "platform/core/Arg.h"
#include "platform/core/Component.h"

namespace game {

using namespace hantu;

class FollowXZ : public Component {
 public:
  TransformRef CharPos;
  float FollowSpeed = 0;
  float SaveY = 0;

  void start() override;
  void lateUpdate() override;
};

}  // namespace game
