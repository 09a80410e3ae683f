/*
 * Writes the world position Posisi to the object's transform at each update.
 */
#include "presentation/AutoSetPosition.h"

#include "platform/core/Registry.h"

namespace game {

HANTU_COMPONENT(AutoSetPosition) { t.field("Posisi", &AutoSetPosition::Posisi); }

void AutoSetPosition::update() { transform().setPosition(Posisi); }

}  // namespace game
