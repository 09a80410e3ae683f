#include "platform/render/Light.h"

#include "platform/core/Registry.h"

namespace hantu {

HANTU_COMPONENT(Light) {
  t.field("color", &Light::color);
  t.field("intensity", &Light::intensity);
}

}  // namespace hantu
