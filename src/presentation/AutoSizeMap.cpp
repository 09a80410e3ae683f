/*
 * Copies the renderer's size into the local x scale at start; later size changes are not followed.
 */
#include "presentation/AutoSizeMap.h"

#include "platform/core/Registry.h"
#include "platform/render/SpriteRenderer.h"

namespace game {

HANTU_COMPONENT(AutoSizeMap) { t.field("render", &AutoSizeMap::render); }

void AutoSizeMap::start() {
  if (!present(render, "render")) return;
  transform().setLocalScale({render->size, transform().localScale().y, 0});
}

}  // namespace game
