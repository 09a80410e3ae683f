/*
 * Tells the physics world at creation to ignore collisions of layer 2 with itself; no other pair
 * is changed here.
 */
#include "presentation/SetPhysicsLayersMatrix.h"

#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace game {

namespace {
constexpr int kLayer = 2;
}

HANTU_COMPONENT(SetPhysicsLayersMatrix) {}

void SetPhysicsLayersMatrix::onCreate() { world().need<PhysicsWorld>().ignoreLayerCollision(kLayer, kLayer, true); }

}  // namespace game
