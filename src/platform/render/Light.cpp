/*
 * Lists a light's four settings under their data names, along with the names of its shadow modes.
 */
#include "platform/render/Light.h"

#include "platform/core/Registry.h"

namespace hantu {

HANTU_ENUM(LightShadows, None, Hard, Soft);

HANTU_COMPONENT(Light) {
  t.field("color", &Light::color);
  t.field("intensity", &Light::intensity);
  t.field("shadows", &Light::shadows);
  t.field("shadowStrength", &Light::shadowStrength);
}

}  // namespace hantu
