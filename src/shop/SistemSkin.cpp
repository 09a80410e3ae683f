/*
 * Runs the skin shop for the one character chosen in the player's static IDKarakter. start shows
 * that character's model, loads its worn skin and makes the buttons; SetIDPreview then moves
 * SkinPreview, and TombolUtama or v_CobaSkin turns the previewed skin into the worn one, IDSkin.
 * After a change of preview or a purchase, GantiSkin redresses the model, CheckTombol redoes the
 * main button and texts, and CheckSkin redoes the item buttons. Key names come from the
 * character's record, so the two characters keep separate purchases in one store while drawing on
 * the same coins.
 */
#include "shop/SistemSkin.h"

#include "game/SuaraMenu.h"
#include "game/TavroDevKontrol3D.h"
#include "platform/core/Registry.h"
#include "platform/math/Format.h"
#include "platform/render/Material.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/TextMesh3D.h"
#include "platform/store/Progress.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Texture.h"
#include "shop/TombolSkin.h"
#include "shop/Toko.h"

namespace shop {

HANTU_RECORD_NAMED(SistemSkin::SkinSetup, SistemSkinSkinSetup, "SistemSkin.SkinSetup") {
  t.field("NamaSkin", &SistemSkin::SkinSetup::NamaSkin);
  t.field("NamaPembuat", &SistemSkin::SkinSetup::NamaPembuat);
  t.field("TulisanInfo", &SistemSkin::SkinSetup::TulisanInfo);
  t.field("HargaSkin", &SistemSkin::SkinSetup::HargaSkin);
  t.field("GambarSkin", &SistemSkin::SkinSetup::GambarSkin);
  t.field("MaterialSkin", &SistemSkin::SkinSetup::MaterialSkin);
}

HANTU_RECORD_NAMED(SistemSkin::SetSkin, SistemSkinSetSkin, "SistemSkin.SetSkin") {
  t.field("NamaKarakter", &SistemSkin::SetSkin::NamaKarakter);
  t.field("ObjKarakter", &SistemSkin::SetSkin::ObjKarakter);
  t.field("ObjRenderer", &SistemSkin::SetSkin::ObjRenderer);
  t.field("InfoSkin", &SistemSkin::SetSkin::InfoSkin);
}

HANTU_COMPONENT(SistemSkin) {
  t.staticField("instance", &SistemSkin::instance);
  t.staticField("IDSkin", &SistemSkin::IDSkin);
  t.field("IDKarakter", &SistemSkin::IDKarakter);
  t.field("Karakter", &SistemSkin::Karakter);
  t.field("PocongNya", &SistemSkin::PocongNya);
  t.field("Tombol", &SistemSkin::Tombol);
  t.field("TombolCoba", &SistemSkin::TombolCoba);
  t.field("TombolBeli", &SistemSkin::TombolBeli);
  t.field("TempatTombol", &SistemSkin::TempatTombol);
  t.field("TeksDuit", &SistemSkin::TeksDuit);
  t.field("TeksPembuat", &SistemSkin::TeksPembuat);
  t.field("TeksInfo", &SistemSkin::TeksInfo);
  t.field("SkinPreview", &SistemSkin::SkinPreview);
  t.field("DataDuit", &SistemSkin::DataDuit);
  t.field("SkinKarakter", &SistemSkin::SkinKarakter);
  t.field("Skin", &SistemSkin::Skin);
  t.entry("SetIDPreview", &SistemSkin::SetIDPreview);
  t.entry("TombolUtama", &SistemSkin::TombolUtama);
  t.entry("v_CobaSkin", &SistemSkin::v_CobaSkin);
  t.entry("SpawnTombol", &SistemSkin::SpawnTombol);
  t.entry("CheckSkin", &SistemSkin::CheckSkin);
  t.entry("GantiSkin", &SistemSkin::GantiSkin);
  t.entry("CheckTombol", &SistemSkin::CheckTombol);
}

// The choice of character is copied once, here, so that start finds it; a later change of the
// player's IDKarakter is not followed by this shop.
void SistemSkin::onCreate() {
  instance = this;
  IDKarakter = game::TavroDevKontrol3D::IDKarakter;
}

void SistemSkin::start() {
  // Skin 0 of both characters is owned from the first visit on.
  Progress::setString("SkinPocong0", "Mantap");
  // Both keys are spelled out because ownedKey only builds names for the shown character. They
  // match what it builds for skin 0 when NamaKarakter is "SkinPocong" or "SkinKunti".
  Progress::setString("SkinKunti0", "Mantap");
  // All the models are hidden before the lookup, so exactly one is switched on below, and none
  // when IDKarakter has no record.
  for (SetSkin& k : SkinKarakter)
    if (SceneObject* model = k.ObjKarakter.get()) model->setActive(false);
  SetSkin* karakter = shown();
  if (!karakter) return;
  if (SceneObject* model = karakter->ObjKarakter.get()) model->setActive(true);
  // GantiSkin puts the material on this renderer, so it must be set before the first GantiSkin
  // call.
  PocongNya = Ref<Renderer>(karakter->ObjRenderer.get());
  DataDuit = Progress::getInt("duit");
  IDSkin = storedItem(*this, wornKey(), static_cast<int>(karakter->InfoSkin.size()));
  SkinPreview = IDSkin;
  // SpawnTombol appends and CheckSkin matches buttons to skins by position, so leftovers would
  // shift the pairing.
  Skin.clear();
  SpawnTombol();
  CheckSkin();
  GantiSkin();
  CheckTombol();
}

void SistemSkin::update() {
  // Coins spent or earned elsewhere show up within a frame, which is why TombolUtama can pay from
  // DataDuit without reading the store again.
  DataDuit = Progress::getInt("duit");
  if (Text* label = TeksDuit.get()) label->setText(format00(static_cast<float>(DataDuit)));
}

void SistemSkin::SetIDPreview(int id) {
  SetSkin* karakter = shown();
  // An id outside the table leaves the preview as it was, so SkinPreview keeps pointing at an
  // existing record.
  if (!karakter || !element(karakter->InfoSkin, id, "SkinKarakter.InfoSkin")) return;
  SkinPreview = id;
  GantiSkin();
  CheckTombol();
  CheckSkin();
}

void SistemSkin::TombolUtama() {
  const SkinSetup* skin = previewed();
  if (!skin || SkinPreview == IDSkin) return;
  if (Progress::hasKey(ownedKey(SkinPreview))) {
    game::mainkanSuara(0);
  } else {
    // pay plays its own sound for success and for refusal. A refusal returns before the owned key
    // is written, so worn skin, keys and coins stay unchanged.
    if (!pay(DataDuit, skin->HargaSkin)) return;
    Progress::setString(ownedKey(SkinPreview), "Mantap");
  }
  IDSkin = SkinPreview;
  Progress::setInt(wornKey(), IDSkin);
  GantiSkin();
  CheckTombol();
  CheckSkin();
}

// Stores the previewed number as worn without touching the coins or the owned key, so Progress
// still lists the skin as not owned.
void SistemSkin::v_CobaSkin() {
  if (!shown()) return;
  IDSkin = SkinPreview;
  Progress::setInt(wornKey(), IDSkin);
}

void SistemSkin::SpawnTombol() {
  if (SetSkin* karakter = shown()) {
    for (Ref<TombolSkin>& b : spawnTombol(*this, Tombol, TempatTombol, static_cast<int>(karakter->InfoSkin.size())))
      Skin.push_back(b);
  }
}

void SistemSkin::CheckSkin() {
  SetSkin* karakter = shown();
  if (!karakter) return;
  for (size_t i = 0; i < karakter->InfoSkin.size() && i < Skin.size(); ++i) {
    TombolSkin* button = Skin[i].get();
    if (!button) continue;
    const int id = static_cast<int>(i);
    const SkinSetup& skin = karakter->InfoSkin[i];
    showItem(*button, id, {skin.GambarSkin, skin.HargaSkin, id == IDSkin, Progress::hasKey(ownedKey(id))}, true);
  }
}

void SistemSkin::GantiSkin() {
  if (present(Karakter, "Karakter")) {
    // The model shrinks to nothing and grows back over half a second, running slightly past full
    // size because of OutBack. Karakter is animated even if no skin record is found; only the
    // material change needs one.
    Karakter->transform().setLocalScale({0, 0, 0});
    Tween::scale(*Karakter, Vec3{1, 1, 1}, 0.5f).setEase(Ease::OutBack);
    Karakter->transform().setLocalRotation(Quat::euler(0, 160, 0));
  }
  const SkinSetup* skin = previewed();
  if (skin && present(PocongNya, "PocongNya")) PocongNya->setMaterial(skin->MaterialSkin);
}

void SistemSkin::CheckTombol() {
  // Hidden first, then shown again only for a skin neither worn nor owned, so an early return also
  // leaves it hidden.
  if (SceneObject* coba = TombolCoba.get()) coba->setActive(false);
  const SkinSetup* skin = previewed();
  if (!skin) return;
  const bool worn = SkinPreview == IDSkin;
  const bool owned = Progress::hasKey(ownedKey(SkinPreview));
  if (Text* label = labelOf(TombolBeli)) label->setText(mainLabel(worn, owned, skin->HargaSkin, "SKIN TERPAKAI", "GUNAKAN SKIN"));
  if (!worn && !owned)
    if (SceneObject* coba = TombolCoba.get()) coba->setActive(true);
  if (Text* label = TeksDuit.get()) label->setText(format00(static_cast<float>(DataDuit)));
  if (TextMesh3D* maker = TeksPembuat.get()) maker->setText(skin->NamaPembuat);
  if (TextMesh3D* info = TeksInfo.get()) info->setText(skin->TulisanInfo);
}

SistemSkin::SetSkin* SistemSkin::shown() { return element(SkinKarakter, IDKarakter, "SkinKarakter"); }

const SistemSkin::SkinSetup* SistemSkin::previewed() {
  SetSkin* karakter = shown();
  return karakter ? element(karakter->InfoSkin, SkinPreview, "SkinKarakter.InfoSkin") : nullptr;
}

// For "SkinPocong" and skin 3 this gives "SkinPocong3". The empty-name fallback is not reached
// from the methods here, since they look up the character first.
std::string SistemSkin::ownedKey(int skin) {
  SetSkin* karakter = shown();
  return (karakter ? karakter->NamaKarakter : std::string()) + std::to_string(skin);
}

// The added "skin" keeps the worn number apart from the owned keys: "skinSkinPocong" holds a
// number, "SkinPocong3" marks a purchase.
std::string SistemSkin::wornKey() {
  SetSkin* karakter = shown();
  return "skin" + (karakter ? karakter->NamaKarakter : std::string());
}

}  // namespace shop
