#pragma once
// Base of the components that draw a mesh with materials (MeshRenderer, SkinnedMeshRenderer).
//
// Material slots: `materials` holds shared materials (assets, shared by every renderer that
// names them). material() gives this renderer's own instance of slot 0, made on first use,
// so changing it (scrolling its texture offset) touches no other renderer; sharedMaterial()
// is the slot as it stands. A slot left empty draws with the inline `color` and `texture`.
// A mesh has one surface; every slot past the first draws the mesh again with its material
// over the first (a decal or an overlay in slot 1).
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vec.h"

namespace hantu {

class Material;
class Texture;

class Renderer : public Component {
 public:
  std::vector<std::shared_ptr<Material>> materials;
  Color color = Color::white();
  std::shared_ptr<Texture> texture;
  bool castShadows = true;  // opaque surfaces darken what lies behind them from the main light

  // Hiding keeps the component and its state; it only stops drawing.
  void setVisible(bool visible) { setEnabled(visible); }
  bool isVisible() const { return isActiveAndEnabled(); }

  std::shared_ptr<Material> sharedMaterial() const { return slot(0); }
  void setSharedMaterial(std::shared_ptr<Material> m) { setSlot(0, std::move(m)); }
  // This renderer's own copy of slot 0 (an instance of the inline colour when it is empty).
  std::shared_ptr<Material> material() { return materialAt(0); }
  // Puts a material in slot 0; the next material() makes a fresh instance of it.
  void setMaterial(std::shared_ptr<Material> m) { setSlot(0, std::move(m)); }

  int materialCount() const { return static_cast<int>(std::max<size_t>(materials.size(), 1)); }
  std::shared_ptr<Material> sharedMaterialAt(int slot) const { return this->slot(slot); }
  std::shared_ptr<Material> materialAt(int slot);
  // Grows the list when the slot lies past its end; a negative slot is refused with a warning.
  void setMaterialAt(int slot, std::shared_ptr<Material> m) { setSlot(slot, std::move(m)); }

  // What a slot draws with: its material, or the inline colour and texture.
  std::shared_ptr<const Material> drawMaterial(int slot) const;

  // The picture's scroll and tiling of slot 0 as drawn. Writing a different value changes
  // this renderer's instance (material()), never the shared asset; writing the value it
  // already has makes no instance, so loading and cloning leave shared materials shared.
  Vec2 mainTextureOffset() const;
  void setMainTextureOffset(Vec2 offset);
  Vec2 mainTextureScale() const;
  void setMainTextureScale(Vec2 scale);

 private:
  std::shared_ptr<Material> slot(int i) const;
  void setSlot(int i, std::shared_ptr<Material> m);
  // The instance made for each slot; a slot holds its own instance only while it still holds
  // this pointer (scene data, the runner or a clone may put another material there).
  std::vector<std::shared_ptr<Material>> instances_;
  mutable std::shared_ptr<Material> inline_;
};

}  // namespace hantu
