/*
 * Passes presses on an item button to the shop that owns the choice. The button knows only its ID,
 * which spawnTombol numbers to match the shop's table, and finds the shop through its static
 * instance. Skin and skill presses have separate methods because the same class serves both shops.
 */
#include "shop/TombolSkin.h"

#include "game/SuaraMenu.h"
#include "platform/core/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shop/SistemSkillShop.h"
#include "shop/SistemSkin.h"

namespace shop {

HANTU_COMPONENT(TombolSkin) {
  t.field("ID", &TombolSkin::ID);
  t.field("Img_Pocong", &TombolSkin::Img_Pocong);
  t.field("Harga", &TombolSkin::Harga);
  t.field("Obj_Centang", &TombolSkin::Obj_Centang);
  t.field("Obj_Harga", &TombolSkin::Obj_Harga);
  t.field("Obj_TombolCoba", &TombolSkin::Obj_TombolCoba);
  t.entry("PencetTombol", &TombolSkin::PencetTombol);
  t.entry("PencetTombolSkill", &TombolSkin::PencetTombolSkill);
  t.entry("v_SetSkinNya", &TombolSkin::v_SetSkinNya);
}

void TombolSkin::PencetTombol() {
  game::mainkanSuara(0);
  if (present(SistemSkin::instance, "SistemSkin.instance")) SistemSkin::instance->SetIDPreview(ID);
}

void TombolSkin::PencetTombolSkill() {
  game::mainkanSuara(0);
  if (present(SistemSkillShop::instance, "SistemSkillShop.instance")) SistemSkillShop::instance->SetIDPreview(ID);
}

// Sends no ID: the skin tried on is the one previewed by the shop, not necessarily this button's.
void TombolSkin::v_SetSkinNya() {
  if (present(SistemSkin::instance, "SistemSkin.instance")) SistemSkin::instance->v_CobaSkin();
}

}  // namespace shop
