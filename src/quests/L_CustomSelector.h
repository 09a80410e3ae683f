#pragma once
// Turns its object about the vertical axis toward the nearest object its sensor sees.
#include "platform/core/Component.h"

namespace hantu {
class VolumeSensor;
}

namespace game {

using namespace hantu;

class L_CustomSelector : public Component {
 public:
  Ref<VolumeSensor> _sensor;

  void v_RotateToObject();
};

}  // namespace game
