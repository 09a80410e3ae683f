/*
 * Registers a component without fields; its type alone is the mark.
 */
#include "enemies/InfoKaget.h"

#include "platform/core/Registry.h"

namespace game {

HANTU_COMPONENT(InfoKaget) {}

}  // namespace game
