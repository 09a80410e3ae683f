#pragma once
// A directional light shining along its object's +z; up to four are used, brightest first.
#include "platform/core/Component.h"
#include "platform/math/Vec.h"

namespace hantu {

class Light : public Component {
 public:
  Color color = Color::white();
  float intensity = 1;
};

}  // namespace hantu
