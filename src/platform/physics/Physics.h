/*
 * Forwards each call to the PhysicsWorld subsystem of the world it is given and keeps no state of
 * its own.
 */
#pragma once
// Shorthands for game code that holds a world: Physics::raycast(world(), eye, forward, 20).
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace hantu {

struct Physics {
  static PhysicsWorld& of(World& world) { return world.need<PhysicsWorld>(); }
  // Applies to both orders of the pair and takes effect with the next step.
  static void ignoreLayerCollision(World& world, int a, int b, bool ignore = true) {
    of(world).ignoreLayerCollision(a, b, ignore);
  }
  // Triggers are ignored here by default, while overlapSphere below includes them, so a ray passes
  // through a zone that an overlap at the same place reports.
  static std::optional<RaycastHit> raycast(World& world, Vec3 origin, Vec3 direction,
                                           float maxDistance = PhysicsWorld::kInfinity,
                                           uint32_t layerMask = kAllLayers,
                                           QueryTriggers triggers = QueryTriggers::Ignore) {
    return of(world).raycast(origin, direction, maxDistance, layerMask, triggers);
  }
  static std::vector<Collider*> overlapSphere(World& world, Vec3 center, float radius,
                                              uint32_t layerMask = kAllLayers,
                                              QueryTriggers triggers = QueryTriggers::Include) {
    return of(world).overlapSphere(center, radius, layerMask, triggers);
  }
};

}  // namespace hantu
