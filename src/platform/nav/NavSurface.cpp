/*
 * Registers the two fields and reports changed geometry to the world's NavigationWorld whenever
 * the component is switched on or off.
 */
#include "platform/nav/NavSurface.h"

#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/nav/NavigationWorld.h"

namespace hantu {

HANTU_COMPONENT(NavSurface) {
  t.field("walkable", &NavSurface::walkable);
  t.field("includeChildren", &NavSurface::includeChildren);
}

void NavSurface::onEnable() { NavigationWorld::of(world()).geometryChanged(); }
void NavSurface::onDisable() { NavigationWorld::of(world()).geometryChanged(); }

}  // namespace hantu
