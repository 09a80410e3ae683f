/*
 * Manages a renderer's material slots and the fallback built from its own colour and texture.
 * Reading through slot() or drawMaterial() leaves the slots alone, whereas materialAt() replaces a
 * slot's material with a private instance so that edits don't reach other users of the shared one.
 * The texture offset and scale setters take that second path.
 */
#include "platform/render/Renderer.h"

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/render/Material.h"
#include "platform/ui/Texture.h"

namespace hantu {

HANTU_COMPONENT(Renderer) {
  t.field("materials", &Renderer::materials);
  t.field("color", &Renderer::color);
  t.field("texture", &Renderer::texture);
  t.field("castShadows", &Renderer::castShadows);
  t.property("mainTextureOffset", &Renderer::mainTextureOffset, &Renderer::setMainTextureOffset);
  t.property("mainTextureScale", &Renderer::mainTextureScale, &Renderer::setMainTextureScale);
  t.entry("setVisible", &Renderer::setVisible);
  t.entry("setMaterial", &Renderer::setMaterial);
}

std::shared_ptr<Material> Renderer::slot(int i) const {
  if (i < 0 || i >= static_cast<int>(materials.size())) return nullptr;
  return materials[static_cast<size_t>(i)];
}

void Renderer::setSlot(int i, std::shared_ptr<Material> m) {
  if (i < 0) {
    Log::warning(describe() + ": material slot " + std::to_string(i) + " does not exist");
    return;
  }
  auto n = static_cast<size_t>(i);
  // Slots skipped over by the growth stay null and draw with the inline material.
  if (materials.size() <= n) materials.resize(n + 1);
  materials[n] = std::move(m);
}

std::shared_ptr<Material> Renderer::materialAt(int i) {
  if (i < 0) {
    Log::warning(describe() + ": material slot " + std::to_string(i) + " does not exist");
    return nullptr;
  }
  auto n = static_cast<size_t>(i);
  if (materials.size() <= n) materials.resize(n + 1);
  // instances_ remembers which materials this renderer made itself. setSlot() doesn't update it,
  // so a newly assigned material no longer matches and is instantiated on the next call here.
  if (instances_.size() <= n) instances_.resize(n + 1);
  // A clone copies the original's list but not its instances, so it makes its own.
  if (!materials[n] || materials[n] != instances_[n]) {
    std::shared_ptr<Material> base = materials[n];
    if (!base) {
      // An empty slot starts from the renderer's own colour and texture, so it looks the same once
      // it has an instance.
      base = std::make_shared<Material>();
      base->color = color;
      base->mainTexture = texture;
      base->setAssetPath(object().name());
    }
    materials[n] = base->instantiate();
    instances_[n] = materials[n];
  }
  return materials[n];
}

std::shared_ptr<const Material> Renderer::drawMaterial(int i) const {
  if (auto m = slot(i)) return m;
  // One inline material is reused and refreshed on each call, so later colour or texture changes
  // show through pointers handed out earlier.
  if (!inline_) inline_ = std::make_shared<Material>();
  inline_->color = color;
  inline_->mainTexture = texture;
  return inline_;
}

Vec2 Renderer::mainTextureOffset() const { return drawMaterial(0)->mainTextureOffset; }
Vec2 Renderer::mainTextureScale() const { return drawMaterial(0)->mainTextureScale; }

void Renderer::setMainTextureOffset(Vec2 offset) {
  // Writing the current value returns early, so it doesn't create an instance needlessly.
  if (offset == mainTextureOffset()) return;
  if (auto m = material()) m->mainTextureOffset = offset;
}

void Renderer::setMainTextureScale(Vec2 scale) {
  if (scale == mainTextureScale()) return;
  if (auto m = material()) m->mainTextureScale = scale;
}

}  // namespace hantu
