#pragma once
// Damage numbers from a popup template: the clone floats up from the hit and removes itself.
#include "platform/math/Vec.h"

namespace hantu {
class SceneObject;
class World;
}  // namespace hantu

namespace game {

// Clones `popup` at `position` plus the template's own position (its height above the hit),
// writes `number` into its first 3D label and makes it rise and fade (a FloatingText on the
// template sets how; without one it gets the defaults).
hantu::SceneObject& spawnDamagePopup(hantu::World& world, const hantu::SceneObject& popup, hantu::Vec3 position,
                                     float number);

}  // namespace game
