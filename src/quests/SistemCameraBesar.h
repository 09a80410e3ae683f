#pragma once
// Taps on the world map: a ray from the map camera through the pointer, against the target
// layers only. A teleport marker ("TargetMap") is centred; an unlocked one is selected as the
// destination and its panel shown; a tap on nothing hides the panel a moment later.
#include "platform/core/Arg.h"
#include "platform/core/Component.h"

namespace hantu {
class Camera;
}

namespace game {

using namespace hantu;

class SistemCameraBesar : public Component {
 public:
  TransformRef CamUtama;
  Ref<Camera> cam;
  int TargetLayer = -1;
  bool KetemuObject = false;
  Ref<SceneObject> ObjectMuncul;

  void start() override;
  void update() override;

  static constexpr float kCentreSeconds = 0.5f;
  static constexpr float kHideSeconds = 0.1f;

 private:
  void tapped(SceneObject& hit);
  Sequence hideLater();
};

}  // namespace game
