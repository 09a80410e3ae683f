/*
 * Runs one page of the skill shop on two numbers, the skill in use (IDSkin) and the skill being
 * looked at (SkinPreview). start reads the first from the saved progress, makes the buttons and
 * paints the page. A press on an item button moves the preview through SetIDPreview, and
 * TombolUtama buys or equips what is previewed. Both then repaint: CheckSkin the item buttons,
 * GantiSkin the preview objects, CheckTombol the main button and coin count. Pages share the
 * stored coins but keep their own keys, built from KataKunci.
 */
#include "shop/SistemSkillShop.h"

#include "game/SuaraMenu.h"
#include "platform/core/Registry.h"
#include "platform/math/Format.h"
#include "platform/store/Progress.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Texture.h"
#include "shop/SistemKameraSkillShop.h"
#include "shop/TombolSkin.h"
#include "shop/Toko.h"

namespace shop {

HANTU_RECORD_NAMED(SistemSkillShop::SkinSetup, SistemSkillShopSkinSetup, "SistemSkillShop.SkinSetup") {
  t.field("NamaSkin", &SistemSkillShop::SkinSetup::NamaSkin);
  t.field("NamaPembuat", &SistemSkillShop::SkinSetup::NamaPembuat);
  t.field("HargaSkin", &SistemSkillShop::SkinSetup::HargaSkin);
  t.field("GambarSkin", &SistemSkillShop::SkinSetup::GambarSkin);
}

HANTU_COMPONENT(SistemSkillShop) {
  t.staticField("instance", &SistemSkillShop::instance);
  t.field("IDSkin", &SistemSkillShop::IDSkin);
  t.field("KataKunci", &SistemSkillShop::KataKunci);
  t.field("TombolBeli", &SistemSkillShop::TombolBeli);
  t.field("TeksDuit", &SistemSkillShop::TeksDuit);
  t.field("Tombol", &SistemSkillShop::Tombol);
  t.field("TempatTombol", &SistemSkillShop::TempatTombol);
  t.field("SkinPreview", &SistemSkillShop::SkinPreview);
  t.field("DataDuit", &SistemSkillShop::DataDuit);
  t.field("InfoSkin", &SistemSkillShop::InfoSkin);
  t.field("Skin", &SistemSkillShop::Skin);
  t.entry("SetIDPreview", &SistemSkillShop::SetIDPreview);
  t.entry("TombolUtama", &SistemSkillShop::TombolUtama);
  t.entry("SpawnTombol", &SistemSkillShop::SpawnTombol);
  t.entry("CheckSkin", &SistemSkillShop::CheckSkin);
  t.entry("GantiSkin", &SistemSkillShop::GantiSkin);
  t.entry("CheckTombol", &SistemSkillShop::CheckTombol);
}

// Item buttons reach a page through instance, so enabling a page takes it over. On the first
// enabling started_ is still false and the rest is left to start, which loads the same state
// itself.
void SistemSkillShop::onEnable() {
  instance = this;
  // Another page may have spent coins since this one was last shown: its count follows.
  if (started_) {
    DataDuit = Progress::getInt("duit");
    CheckTombol();
  }
}

void SistemSkillShop::start() {
  started_ = true;
  // Has to come before CheckSkin and CheckTombol, which go by this key. With KataKunci "skill1"
  // the owned key of skill 2 is "skill12", while "skill1" alone holds the number in use.
  Progress::setString(ownedKey(0), "Mantap");
  DataDuit = Progress::getInt("duit");
  IDSkin = storedItem(*this, KataKunci, static_cast<int>(InfoSkin.size()));
  SkinPreview = IDSkin;
  // CheckSkin pairs button i with skill i and SpawnTombol appends, so the list must start empty.
  Skin.clear();
  SpawnTombol();
  CheckSkin();
  GantiSkin();
  CheckTombol();
}

void SistemSkillShop::SetIDPreview(int id) {
  if (!element(InfoSkin, id, "InfoSkin")) return;
  SkinPreview = id;
  GantiSkin();
  CheckTombol();
  CheckSkin();
}

void SistemSkillShop::TombolUtama() {
  const SkinSetup* skill = element(InfoSkin, SkinPreview, "InfoSkin");
  if (!skill || SkinPreview == IDSkin) return;
  if (Progress::hasKey(ownedKey(SkinPreview))) {
    game::mainkanSuara(0);
  } else {
    // Read again: another page may have spent coins since this one last looked.
    DataDuit = Progress::getInt("duit");
    // With 500 coins and a price of 300, pay leaves 200 in DataDuit and in the store; with 299 it
    // changes nothing and CheckTombol shows the count just read.
    if (!pay(DataDuit, skill->HargaSkin)) {
      CheckTombol();
      return;
    }
    Progress::setString(ownedKey(SkinPreview), "Mantap");
  }
  IDSkin = SkinPreview;
  Progress::setInt(KataKunci, IDSkin);
  CheckSkin();
  GantiSkin();
  CheckTombol();
}

void SistemSkillShop::SpawnTombol() {
  for (Ref<TombolSkin>& b : spawnTombol(*this, Tombol, TempatTombol, static_cast<int>(InfoSkin.size()))) Skin.push_back(b);
}

void SistemSkillShop::CheckSkin() {
  for (size_t i = 0; i < InfoSkin.size() && i < Skin.size(); ++i) {
    TombolSkin* button = Skin[i].get();
    if (!button) continue;
    const int id = static_cast<int>(i);
    showItem(*button, id, {InfoSkin[i].GambarSkin, InfoSkin[i].HargaSkin, id == IDSkin, Progress::hasKey(ownedKey(id))},
             false);
  }
}

void SistemSkillShop::GantiSkin() {
  if (present(SistemKameraSkillShop::instance, "SistemKameraSkillShop.instance"))
    SistemKameraSkillShop::instance->PreviewSkill(SkinPreview);
}

void SistemSkillShop::CheckTombol() {
  const SkinSetup* skill = element(InfoSkin, SkinPreview, "InfoSkin");
  if (!skill) return;
  const bool owned = Progress::hasKey(ownedKey(SkinPreview));
  if (Text* label = labelOf(TombolBeli))
    label->setText(mainLabel(SkinPreview == IDSkin, owned, skill->HargaSkin, "SKILL TERPAKAI", "GUNAKAN SKILL"));
  if (Text* label = TeksDuit.get()) label->setText(format00(static_cast<float>(DataDuit)));
}

}  // namespace shop
