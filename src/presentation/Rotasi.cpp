/*
 * Adds Value to the world Euler angles, component by component, on each update.
 */
#include "presentation/Rotasi.h"

#include "platform/core/Registry.h"

namespace game {

HANTU_COMPONENT(Rotasi) { t.field("Value", &Rotasi::Value); }

void Rotasi::update() { transform().setEulerAngles(transform().eulerAngles() + Value); }

}  // namespace game
