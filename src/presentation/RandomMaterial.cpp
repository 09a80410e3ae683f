/*
 * Draws one entry of Materialnya on enabling and switches the renderer on with it; an empty list
 * is reported and leaves the renderer untouched.
 */
#include "presentation/RandomMaterial.h"

#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace game {

HANTU_COMPONENT(RandomMaterial) {
  t.field("Materialnya", &RandomMaterial::Materialnya);
  t.field("render", &RandomMaterial::render);
}

void RandomMaterial::onEnable() {
  if (!present(render, "render")) return;
  if (Materialnya.empty()) {
    reportDesignerError("Materialnya", "is empty");
    return;
  }
  const size_t a = Random::global().index(Materialnya.size());
  render->setEnabled(true);
  // Slots count from zero, so slot 0 keeps the base material.
  render->setMaterialAt(1, Materialnya[a]);
}

}  // namespace game
