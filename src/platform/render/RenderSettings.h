#pragma once
// Scene-wide look: ambient light, linear fog and the sky gradient that cameras clearing to
// the sky show. The first active one in the scene counts; without one the defaults apply.
#include "platform/core/Component.h"
#include "platform/math/Vec.h"

namespace hantu {

struct RenderLook {
  Color ambientColor{0.45f, 0.45f, 0.5f, 1};
  bool fog = false;
  Color fogColor{0.6f, 0.65f, 0.7f, 1};
  float fogStart = 30;
  float fogEnd = 150;
  Color skyTopColor{0.22f, 0.32f, 0.55f, 1};
  Color skyHorizonColor{0.65f, 0.72f, 0.8f, 1};
  Color skyBottomColor{0.25f, 0.25f, 0.25f, 1};
  float shadowDistance = 40;  // from the main camera; shadows fade out toward it
};

class RenderSettings : public Component {
 public:
  Color ambientColor = RenderLook{}.ambientColor;
  bool fog = RenderLook{}.fog;
  Color fogColor = RenderLook{}.fogColor;
  float fogStart = RenderLook{}.fogStart;
  float fogEnd = RenderLook{}.fogEnd;
  Color skyTopColor = RenderLook{}.skyTopColor;
  Color skyHorizonColor = RenderLook{}.skyHorizonColor;
  Color skyBottomColor = RenderLook{}.skyBottomColor;
  float shadowDistance = RenderLook{}.shadowDistance;

  RenderLook look() const {
    return {ambientColor, fog, fogColor, fogStart, fogEnd, skyTopColor, skyHorizonColor, skyBottomColor,
            shadowDistance};
  }
  // The scene's settings, or the defaults.
  static RenderLook of(World& world);
};

}  // namespace hantu
