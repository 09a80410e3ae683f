#pragma once
// A directional light shining along its object's +z; up to four are used, brightest first.
// The brightest is the main light: when it casts shadows, opaque surfaces darken what lies
// behind them, within RenderSettings' shadowDistance of the main camera.
#include "platform/core/Component.h"
#include "platform/math/Vec.h"

namespace hantu {

// Soft shadows blur their edge over a few texels of the shadow map; hard ones do not.
enum class LightShadows { None, Hard, Soft };

class Light : public Component {
 public:
  Color color = Color::white();
  float intensity = 1;
  LightShadows shadows = LightShadows::None;
  float shadowStrength = 0.7f;  // 0: no darkening, 1: only ambient light in full shadow
};

}  // namespace hantu
