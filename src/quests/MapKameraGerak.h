#pragma once
// The world map's camera. While the pointer is held after a press on the left four fifths of the
// screen, the camera pans by the pointer's offset from where it went down, within a rectangle,
// at a fixed height; the zoom slider sets the orthographic size. MapOpen is true while the map
// is shown; scene switches that must not change under the map read it.
#include "platform/core/Component.h"
#include "platform/math/Vec.h"

namespace hantu {
class Camera;
class Slider;
}  // namespace hantu

namespace game {

using namespace hantu;

class MapKameraGerak : public Component {
 public:
  static inline bool MapOpen = false;
  static constexpr float kHeight = 18.5f;

  Ref<Camera> cam;
  Ref<Camera> CamMap;
  Vec3 PosisiAwal;
  Vec3 Perbedaan;
  Vec2 BatasX;  // x: the upper bound, y: the lower bound
  Vec2 BatasY;  // of the camera's world z, in the same order
  Ref<Slider> slider;
  float Max = 0;
  float Set = 0;

  void onEnable() override { MapOpen = true; }
  void onDisable() override { MapOpen = false; }
  void update() override;

  void SetCamOrto();
};

}  // namespace game
