/*
 * Switches the skill shop between categories and shows the matching previews. Kategori is the
 * shared index into the pages, the tabs and the preview groups, so these three lists must be in
 * the same order. BtnSetKategori changes it, SetShop updates pages and tabs, and PreviewSkill
 * shows one preview of the current category.
 */
#include "shop/SistemKameraSkillShop.h"

#include "platform/core/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Texture.h"
#include "shop/SistemSkillShop.h"

namespace shop {

HANTU_RECORD_NAMED(SistemKameraSkillShop::Data, SistemKameraSkillShopData, "SistemKameraSkillShop.Data") {
  t.field("SkillKategori", &SistemKameraSkillShop::Data::SkillKategori);
  t.field("SkillList", &SistemKameraSkillShop::Data::SkillList);
}

HANTU_COMPONENT(SistemKameraSkillShop) {
  t.staticField("instance", &SistemKameraSkillShop::instance);
  t.field("Kategori", &SistemKameraSkillShop::Kategori);
  t.field("KategoriObject", &SistemKameraSkillShop::KategoriObject);
  t.field("Tombol", &SistemKameraSkillShop::Tombol);
  t.field("GambarTombol", &SistemKameraSkillShop::GambarTombol);
  t.field("SkillKategori", &SistemKameraSkillShop::SkillKategori);
  t.entry("BtnSetKategori", &SistemKameraSkillShop::BtnSetKategori);
  t.entry("SetShop", &SistemKameraSkillShop::SetShop);
  t.entry("SetWarnaTombol", &SistemKameraSkillShop::SetWarnaTombol);
  t.entry("PreviewSkill", &SistemKameraSkillShop::PreviewSkill);
}

void SistemKameraSkillShop::onCreate() { instance = this; }

void SistemKameraSkillShop::start() { SetShop(); }

void SistemKameraSkillShop::BtnSetKategori(int id) {
  Kategori = id;
  // Must come after Kategori is set, since SetShop reads it to pick the page and the tab.
  SetShop();
  // A page seen before shows skill 0 with its own labels; a new page starts on its next frame
  // and then shows its equipped skill.
  SceneObject* page = Kategori >= 0 && static_cast<size_t>(Kategori) < KategoriObject.size()
                          ? KategoriObject[Kategori].get()
                          : nullptr;
  SistemSkillShop* shop = page ? page->getComponent<SistemSkillShop>() : nullptr;
  // A page without skills has no skill 0 to select, so it takes the other branch, as does a
  // category without a page.
  if (shop && shop->hasStarted() && !shop->InfoSkin.empty())
    shop->SetIDPreview(0);
  else
    PreviewSkill(0);
}

void SistemKameraSkillShop::SetShop() {
  for (const Ref<SceneObject>& page : KategoriObject)
    if (SceneObject* p = page.get()) p->setActive(false);
  // An index outside the list leaves every page hidden.
  if (Ref<SceneObject>* page = element(KategoriObject, Kategori, "KategoriObject"))
    if (SceneObject* p = page->get()) p->setActive(true);
  SetWarnaTombol();
}

void SistemKameraSkillShop::SetWarnaTombol() {
  // Picture 0 is for idle tabs and picture 1 for the current one. Resetting them all first takes
  // the mark off the previous tab without having to remember which it was.
  for (const Ref<Image>& tab : Tombol)
    if (Image* image = tab.get()) image->picture = GambarTombol[0];
  if (Ref<Image>* tab = element(Tombol, Kategori, "Tombol"))
    if (Image* image = tab->get()) image->picture = GambarTombol[1];
}

void SistemKameraSkillShop::PreviewSkill(int id) {
  // The groups of all categories are hidden, so a preview from the category just left cannot stay
  // on screen.
  for (const Data& d : SkillKategori)
    if (SceneObject* group = d.SkillKategori.get()) group->setActive(false);
  Data* shown = element(SkillKategori, Kategori, "SkillKategori");
  if (!shown) return;
  if (SceneObject* group = shown->SkillKategori.get()) group->setActive(true);
  for (const Ref<SceneObject>& preview : shown->SkillList)
    if (SceneObject* p = preview.get()) p->setActive(false);
  // The id counts within this category's list: with 3 previews, 0 to 2 show one and 3 shows none.
  if (Ref<SceneObject>* preview = element(shown->SkillList, id, "SkillKategori.SkillList"))
    if (SceneObject* p = preview->get()) p->setActive(true);
}

}  // namespace shop
