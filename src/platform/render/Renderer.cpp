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
  if (materials.size() <= n) materials.resize(n + 1);
  if (instanced_.size() <= n) instanced_.resize(n + 1, false);
  materials[n] = std::move(m);
  instanced_[n] = false;
}

std::shared_ptr<Material> Renderer::materialAt(int i) {
  if (i < 0) {
    Log::warning(describe() + ": material slot " + std::to_string(i) + " does not exist");
    return nullptr;
  }
  auto n = static_cast<size_t>(i);
  if (materials.size() <= n) materials.resize(n + 1);
  if (instanced_.size() <= n) instanced_.resize(n + 1, false);
  // A clone shares the original's list but not its flags, so it makes its own instance.
  if (!instanced_[n]) {
    std::shared_ptr<Material> base = materials[n];
    if (!base) {
      base = std::make_shared<Material>();
      base->color = color;
      base->mainTexture = texture;
      base->setAssetPath(object().name());
    }
    materials[n] = base->instantiate();
    instanced_[n] = true;
  }
  return materials[n];
}

std::shared_ptr<const Material> Renderer::drawMaterial(int i) const {
  if (auto m = slot(i)) return m;
  if (!inline_) inline_ = std::make_shared<Material>();
  inline_->color = color;
  inline_->mainTexture = texture;
  return inline_;
}

}  // namespace hantu
