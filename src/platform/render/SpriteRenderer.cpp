/*
 * Registers the sprite's fields by name and works out its drawn height from its width.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/core/Registry.h"
#include "platform/ui/Texture.h"

namespace hantu {

HANTU_COMPONENT(SpriteRenderer) {
  t.field("color", &SpriteRenderer::color);
  t.field("texture", &SpriteRenderer::texture);
  t.field("size", &SpriteRenderer::size);
  t.field("faceCamera", &SpriteRenderer::faceCamera);
  t.field("overlay", &SpriteRenderer::overlay);
}

float SpriteRenderer::height() const {
  if (!texture || texture->width() <= 0 || texture->height() <= 0) return size;
  // A 128 by 64 picture at size 2 is 2 * 64 / 128 = 1 unit high.
  return size * static_cast<float>(texture->height()) / static_cast<float>(texture->width());
}

}  // namespace hantu
