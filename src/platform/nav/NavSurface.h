#pragma once
// Marks static colliders for the navigation bake: the box and mesh colliders without a body on
// this object and, unless includeChildren is off, on its descendants. The nearest NavSurface
// up the hierarchy decides, so a building under a walkable level root can carry its own
// NavSurface with walkable off.
//
//   "NavSurface": {"walkable": true}
#include "platform/core/Component.h"

namespace hantu {

class NavSurface : public Component {
 public:
  // false: the colliders are obstacles, never walked on.
  bool walkable = true;
  bool includeChildren = true;

  void onEnable() override;
  void onDisable() override;
};

}  // namespace hantu
