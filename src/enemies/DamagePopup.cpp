/*
 * Builds a damage number by cloning a template, filling in its label and restarting its float.
 */
#include "enemies/DamagePopup.h"

#include "platform/core/World.h"
#include "platform/render/DamageNumberSpawner.h"
#include "platform/render/TextMesh3D.h"

namespace game {

using namespace hantu;

SceneObject& spawnDamagePopup(World& world, const SceneObject& popup, Vec3 position, float number) {
  // A hit at height 1 with a template at local height 2 puts the clone at 3.
  Vec3 at = position + popup.transform().localPosition();
  SceneObject& clone = world.clone(popup, at, popup.transform().localRotation());
  if (auto* label = clone.getComponentInChildren<TextMesh3D>(true)) label->text = shortestNumber(number);
  auto* floating = clone.getComponent<FloatingText>();
  if (!floating) floating = &clone.addComponent<FloatingText>();
  // Starts the rise from the beginning, whatever age the template carried.
  floating->age = 0;
  return clone;
}

}  // namespace game
