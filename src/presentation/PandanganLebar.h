#pragma once
// Keeps a camera's sideways view on screens narrower than the scene was framed for: below
// RasioTerkecil (width / height) the vertical field of view widens, so what a 16:9 screen shows
// across stays in view on a 4:3 or upright one. Wider screens keep the camera's own value.
#include "platform/core/Component.h"

namespace presentation {

using namespace hantu;

class PandanganLebar : public Component {
 public:
  float RasioTerkecil = 16.0f / 9.0f;

  void start() override;
  void lateUpdate() override;

  // The vertical field of view (degrees) that shows across, at aspect, what `fov` shows at
  // `ratio`; `fov` itself at ratio or wider. Held below 150 degrees.
  static float fieldOfViewFor(float fov, float ratio, float aspect);

 private:
  bool started_ = false;
  float ownFieldOfView_ = 60;
};

}  // namespace presentation
