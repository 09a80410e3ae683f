/*
 * Puts one random entry of _Mat on the mesh at start.
 */
#include "presentation/RandomSkin.h"

#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/render/Material.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace game {

HANTU_COMPONENT(RandomSkin) {
  t.field("Mesh", &RandomSkin::Mesh);
  t.field("_Mat", &RandomSkin::_Mat);
}

void RandomSkin::start() {
  if (!present(Mesh, "Mesh")) return;
  // A draw needs at least one entry; with none, the mesh keeps the material it has.
  if (_Mat.empty()) {
    reportDesignerError("_Mat", "is empty");
    return;
  }
  Mesh->setMaterial(Random::global().pick(_Mat));
}

}  // namespace game
