#include "quests/MapKameraGerak.h"

#include "platform/core/Registry.h"

namespace game {

HANTU_COMPONENT(MapKameraGerak) { t.staticField("MapOpen", &MapKameraGerak::MapOpen); }

}  // namespace game
