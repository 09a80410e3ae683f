/*
 * Registers the scene's look settings and picks which component supplies them for a frame.
 */
#include "platform/render/RenderSettings.h"

#include "platform/core/Registry.h"
#include "platform/core/World.h"

namespace hantu {

HANTU_COMPONENT(RenderSettings) {
  t.field("ambientColor", &RenderSettings::ambientColor);
  t.field("fog", &RenderSettings::fog);
  t.field("fogColor", &RenderSettings::fogColor);
  t.field("fogStart", &RenderSettings::fogStart);
  t.field("fogEnd", &RenderSettings::fogEnd);
  t.field("skyTopColor", &RenderSettings::skyTopColor);
  t.field("skyHorizonColor", &RenderSettings::skyHorizonColor);
  t.field("skyBottomColor", &RenderSettings::skyBottomColor);
  t.field("shadowDistance", &RenderSettings::shadowDistance);
}

// Takes the first enabled component in the order findComponents returns them; disabled ones are
// passed over, and with none left the RenderLook defaults are returned.
RenderLook RenderSettings::of(World& world) {
  for (RenderSettings* s : world.findComponents<RenderSettings>())
    if (s->enabled()) return s->look();
  return {};
}

}  // namespace hantu
