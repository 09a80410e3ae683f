/*
 * Dresses character models in their saved skins, one stored number per character name. At start it
 * copies the player's character id and dresses that character, then the whole list if MenuKhusus
 * is set. Entries without a renderer are passed over.
 */
#include "shop/SetSkin.h"

#include "game/TavroDevKontrol3D.h"
#include "platform/core/Registry.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "shop/Toko.h"

namespace shop {

HANTU_RECORD_NAMED(SetSkin::Karakter, SetSkinKarakter, "SetSkin.Karakter") {
  t.field("NamaKarakter", &SetSkin::Karakter::NamaKarakter);
  t.field("RenderKarakter", &SetSkin::Karakter::RenderKarakter);
  t.field("Mat", &SetSkin::Karakter::Mat);
}

HANTU_COMPONENT(SetSkin) {
  t.staticField("IDKarakter", &SetSkin::IDKarakter);
  t.field("MenuKhusus", &SetSkin::MenuKhusus);
  t.field("SkinKarakter", &SetSkin::SkinKarakter);
  t.entry("v_SetSmua", &SetSkin::v_SetSmua);
}

void SetSkin::start() {
  IDKarakter = game::TavroDevKontrol3D::IDKarakter;
  if (const Karakter* chosen = element(SkinKarakter, IDKarakter, "SkinKarakter")) wear(*chosen);
  if (MenuKhusus) v_SetSmua();
}

void SetSkin::v_SetSmua() {
  for (const Karakter& k : SkinKarakter) wear(k);
}

void SetSkin::wear(const Karakter& karakter) {
  Renderer* renderer = karakter.RenderKarakter.get();
  if (!renderer) return;
  // The name is part of the key: a NamaKarakter of "Ninja" reads "skinNinja".
  int k = storedItem(*this, "skin" + karakter.NamaKarakter, static_cast<int>(karakter.Mat.size()));
  // With an empty Mat even number 0 fails this test, and the renderer keeps its material.
  if (k < static_cast<int>(karakter.Mat.size())) renderer->setMaterial(karakter.Mat[k]);
}

}  // namespace shop
