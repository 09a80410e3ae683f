#pragma once
// The world map's camera. MapOpen is true while the map is shown; scene switches that must not
// change under the map read it.
#include "platform/core/Component.h"

namespace game {

using namespace hantu;

class MapKameraGerak : public Component {
 public:
  static inline bool MapOpen = false;
};

}  // namespace game
