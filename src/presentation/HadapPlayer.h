#pragma once
// A billboard: turns its object to face the main camera every frame, upright (no roll), so
// floating bars and markers read from wherever the player looks.
#include "platform/core/Arg.h"
#include "platform/core/Component.h"

namespace game {

using namespace hantu;

class HadapPlayer : public Component {
 public:
  bool lookToCamera = true;
  TransformRef cameraMain;

  void start() override;
  void update() override;
};

}  // namespace game
