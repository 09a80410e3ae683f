#pragma once
// Scrolls the picture of its object's material (a river, drifting clouds) at a steady speed.
#include "platform/core/Component.h"

namespace hantu {
class Renderer;
}

namespace game {

using namespace hantu;

class BackGround_Moving : public Component {
 public:
  float SpeedX = 0;
  float SpeedY = 0;
  Ref<Renderer> render;

  void start() override;
  void update() override;
};

}  // namespace game
