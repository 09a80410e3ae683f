#pragma once
// Keeps an interface panel over a point in the world: each frame the panel's anchors go to
// where its own object (placed above an enemy's head) appears on the main camera, so a
// screen-space bar floats over whoever carries it. Behind the camera the panel is hidden.
#include "platform/core/Component.h"

namespace hantu {
class RectTransform;
}

namespace game {

using namespace hantu;

class BarMelayang : public Component {
 public:
  Ref<RectTransform> Panel;

  // Placed at once when shown too: a bar shown by a hit in the middle of a frame would
  // otherwise be drawn for that frame where its panel was left (the screen's centre at first).
  void onEnable() override;
  void lateUpdate() override;

 private:
  void place();
};

}  // namespace game
