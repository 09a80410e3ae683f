/*
 * Runs the skin shop for two characters with three skins each, and then the SetSkin component that
 * dresses models in other scenes. A press on an item changes the preview; the main button then
 * buys the previewed skin, wears it or does nothing, depending on whether it is owned or worn. Two
 * kinds of key carry the result: SkinPocong1 marks skin 1 as owned, while skinSkinPocong holds the
 * number being worn. The tests fill the store first, open the scene, act through the buttons and
 * compare labels, keys, sounds and the material on the model.
 */
#include <fstream>

#include "../game/MenuFixture.h"
#include "game/TavroDevKontrol3D.h"
#include "platform/render/Material.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/TextMesh3D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shop/SetSkin.h"
#include "shop/SistemSkin.h"
#include "shop/TombolSkin.h"

using namespace game::test;
using namespace shop;
using hantu::Vec3;

namespace {

json skins(const std::string& who) {
  json out = json::array();
  const int prices[] = {0, 100, 250};
  // The material path is built from the character and the index, as in materials/Pocong2.json, and
  // has to match the files that SetUp writes.
  for (int i = 0; i < 3; ++i)
    out.push_back({{"NamaSkin", who + std::to_string(i)},
                   {"NamaPembuat", "Pembuat " + std::to_string(i)},
                   {"TulisanInfo", "Info " + std::to_string(i)},
                   {"HargaSkin", prices[i]},
                   {"MaterialSkin", "materials/" + who + std::to_string(i) + ".json"}});
  return out;
}

// The renderer gets no material here, so a model that nothing has dressed reports an empty path.
json model(const std::string& name) { return {{"name", name}, {"components", {{{"type", "SkinnedMeshRenderer"}}}}}; }

// The skin shop of two characters with three skins each (prices 0, 100, 250).
json shopScene() {
  // The template carries every part that the shop switches per item: picture, price, tick, price
  // tag and try button. It is inactive so that it does not appear as an item itself.
  json button = {{"name", "Templat"},
                 {"active", false},
                 {"components",
                  {{{"type", "RectTransform"}},
                   {{"type", "TombolSkin"},
                    {"Img_Pocong", "Templat/Gambar"},
                    {"Harga", "Templat/Harga"},
                    {"Obj_Centang", "Templat/Centang"},
                    {"Obj_Harga", "Templat/TagHarga"},
                    {"Obj_TombolCoba", "Templat/Coba"}}}},
                 {"children",
                  {{{"name", "Gambar"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Image"}}}}},
                   MenuFixture::label("Harga"),
                   {{"name", "Centang"}},
                   {{"name", "TagHarga"}},
                   {{"name", "Coba"}}}}};
  // NamaKarakter is the stem of the stored keys, so changing it here also changes the keys that
  // the tests look for.
  json shop = {{"type", "SistemSkin"},
               {"Karakter", "Pajangan"},
               {"Tombol", "Templat"},
               {"TombolCoba", "Coba"},
               {"TombolBeli", "Beli"},
               {"TempatTombol", "Daftar"},
               {"TeksDuit", "Duit"},
               {"TeksPembuat", "Pembuat"},
               {"TeksInfo", "Info"},
               {"SkinKarakter",
                {{{"NamaKarakter", "SkinPocong"}, {"ObjKarakter", "Pajangan/Pocong"}, {"ObjRenderer", "Pajangan/Pocong"}, {"InfoSkin", skins("Pocong")}},
                 {{"NamaKarakter", "SkinKunti"}, {"ObjKarakter", "Pajangan/Kunti"}, {"ObjRenderer", "Pajangan/Kunti"}, {"InfoSkin", skins("Kunti")}}}}};
  return json::array({{{"name", "Toko"}, {"components", {shop}}},
                      {{"name", "Pajangan"}, {"children", {model("Pocong"), model("Kunti")}}},
                      button,
                      {{"name", "Coba"}},
                      MenuFixture::button("Beli", json::array(), json::array({MenuFixture::label("Teks")})),
                      {{"name", "Daftar"}, {"components", {{{"type", "RectTransform"}}}}},
                      MenuFixture::label("Duit"),
                      {{"name", "Pembuat"}, {"components", {{{"type", "TextMesh3D"}}}}},
                      {{"name", "Info"}, {"components", {{{"type", "TextMesh3D"}}}}}});
}

}  // namespace

class SkinShop : public MenuFixture {
 protected:
  void SetUp() override {
    // The material files must be on disk before a scene that names them is opened.
    std::filesystem::create_directories(assets / "materials");
    // All six materials have the same colour. The tests tell them apart by asset path, not by
    // look.
    for (const char* who : {"Pocong", "Kunti"})
      for (int i = 0; i < 3; ++i)
        std::ofstream(assets / "materials" / (std::string(who) + std::to_string(i) + ".json")) << R"({"color": [1, 1, 1, 1]})";
    writeScene("Toko", shopScene());
  }
  // Valid only after open("Toko"), since the scene creates the shop that the pointer refers to.
  SistemSkin& shop() { return *SistemSkin::instance; }
  std::string mainLabel() { return component<hantu::Text>("Beli/Teks").text(); }
  TombolSkin& item(int i) { return *shop().Skin.at(i); }
  // A reference that is not set counts as not shown.
  bool shown(const hantu::Ref<hantu::SceneObject>& o) { return o && o->activeSelf(); }
  // Reads the material from the renderer, so it tells what the model really wears, preview
  // included. Without a material the result is an empty string.
  std::string wornMaterial(const std::string& model) {
    auto m = component<hantu::SkinnedMeshRenderer>("Pajangan/" + model).sharedMaterial();
    return m ? m->assetPath() : "";
  }
};

TEST_F(SkinShop, on_a_fresh_store_skin_0_of_both_characters_is_owned_and_worn) {
  open("Toko");
  EXPECT_TRUE(store->hasKey("SkinPocong0"));
  // Kunti gets her free skin too, although Pocong is the chosen character.
  EXPECT_TRUE(store->hasKey("SkinKunti0"));
  EXPECT_EQ(mainLabel(), "SKIN TERPAKAI");
  ASSERT_EQ(shop().Skin.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(item(i).ID, i);
    // Skin 0 is worn and shows the tick; skins 1 and 2 are not owned and show a price tag and a
    // try button instead.
    EXPECT_EQ(shown(item(i).Obj_Centang), i == 0) << i;
    EXPECT_EQ(shown(item(i).Obj_Harga), i != 0) << i;
    EXPECT_EQ(shown(item(i).Obj_TombolCoba), i != 0) << i;
  }
  EXPECT_EQ(item(2).Harga->text(), "250");
  // This is the shop's own try button, hidden while the previewed skin is owned.
  EXPECT_FALSE(object("Coba").activeSelf());
  EXPECT_EQ(wornMaterial("Pocong"), "materials/Pocong0.json");
  EXPECT_FALSE(object("Pajangan/Kunti").activeSelf()) << "only the chosen character is shown";
  EXPECT_EQ(component<hantu::TextMesh3D>("Pembuat").text, "Pembuat 0");
}

TEST_F(SkinShop, previewing_a_skin_not_owned_offers_its_price_and_a_try) {
  open("Toko");
  item(2).PencetTombol();
  // The whole list is compared, so the press makes exactly one sound.
  EXPECT_EQ(soundsPlaying(), std::vector<int>{0});
  EXPECT_EQ(mainLabel(), "250");
  EXPECT_TRUE(object("Coba").activeSelf());
  EXPECT_EQ(wornMaterial("Pocong"), "materials/Pocong2.json") << "the model shows the preview";
  EXPECT_EQ(component<hantu::TextMesh3D>("Info").text, "Info 2");
  // The key may also be absent, as getInt then gives 0 as well.
  EXPECT_EQ(store->getInt("skinSkinPocong"), 0) << "a preview is not worn";
  // The model pops in again at 160 degrees, overshooting before it settles.
  hantu::Transform& model = object("Pajangan").transform();
  // No frame has run since the press, so the model is still at the very start of its animation.
  EXPECT_EQ(model.localScale(), Vec3(0, 0, 0));
  EXPECT_NEAR(model.localEulerAngles().y, 160, 1e-3);
  float peak = 0;
  // The largest scale is collected over the frames because the overshoot passes quickly. It must
  // exceed 1.05, and by frame 30 the scale must be back at 1.
  for (int f = 0; f < 30; ++f) {
    frames(1);
    peak = std::max(peak, model.localScale().x);
  }
  EXPECT_GT(peak, 1.05f);
  EXPECT_NEAR(model.localScale().x, 1, 1e-5);
}

TEST_F(SkinShop, buying_with_exactly_the_price_leaves_nothing_and_wears_the_skin) {
  store->setInt("duit", 100);
  open("Toko");
  // Sets the preview without going through an item. TombolUtama then acts on skin 1, whose price
  // is 100.
  shop().SetIDPreview(1);
  shop().TombolUtama();
  EXPECT_EQ(store->getInt("duit"), 0);
  EXPECT_TRUE(store->hasKey("SkinPocong1"));
  EXPECT_EQ(store->getInt("skinSkinPocong"), 1);
  EXPECT_EQ(SistemSkin::IDSkin, 1);
  EXPECT_EQ(mainLabel(), "SKIN TERPAKAI");
  // The labels of the items follow the purchase at once: the tag leaves skin 1 and the tick moves
  // over from skin 0.
  EXPECT_FALSE(shown(item(1).Obj_Harga));
  EXPECT_TRUE(shown(item(1).Obj_Centang));
  EXPECT_FALSE(shown(item(0).Obj_Centang));
  EXPECT_EQ(soundsPlaying().back(), 1);
}

TEST_F(SkinShop, too_few_coins_refuse_the_purchase_and_change_nothing) {
  // One coin less than the price of 100.
  store->setInt("duit", 99);
  open("Toko");
  shop().SetIDPreview(1);
  shop().TombolUtama();
  EXPECT_EQ(soundsPlaying().back(), 3);
  EXPECT_TRUE(log.contains("Duiit Tidak Cukup"));
  EXPECT_EQ(store->getInt("duit"), 99);
  EXPECT_FALSE(store->hasKey("SkinPocong1"));
  EXPECT_EQ(store->getInt("skinSkinPocong"), 0);
  // The label still offers the price, so the preview has not moved either.
  EXPECT_EQ(mainLabel(), "100");
}

TEST_F(SkinShop, the_main_button_on_the_worn_skin_does_nothing_at_all) {
  store->setInt("duit", 500);
  open("Toko");
  // No preview was chosen, so the shop is still on skin 0, which is owned and worn from the start.
  shop().TombolUtama();
  EXPECT_TRUE(soundsPlaying().empty()) << "not even a click";
  EXPECT_EQ(store->getInt("duit"), 500);
}

TEST_F(SkinShop, choosing_an_owned_skin_wears_it_for_nothing) {
  store->setInt("duit", 500);
  // Ownership is written directly, so skin 2 is owned but not worn. That is the one state in which
  // the label reads GUNAKAN SKIN.
  store->setString("SkinPocong2", "Mantap");
  open("Toko");
  shop().SetIDPreview(2);
  EXPECT_EQ(mainLabel(), "GUNAKAN SKIN");
  EXPECT_FALSE(object("Coba").activeSelf());
  shop().TombolUtama();
  // Wearing an owned skin gives sound 0, the same as a press on an item, and not the 1 of a
  // purchase.
  EXPECT_EQ(soundsPlaying().back(), 0);
  EXPECT_EQ(store->getInt("duit"), 500);
  EXPECT_EQ(store->getInt("skinSkinPocong"), 2);
}

TEST_F(SkinShop, trying_a_skin_wears_it_without_owning_it_and_leaves_the_labels) {
  open("Toko");
  shop().SetIDPreview(2);
  // The call is made on item 0, yet skin 2 is worn: the button takes the shop's preview and not
  // its own ID.
  item(0).v_SetSkinNya();
  EXPECT_EQ(store->getInt("skinSkinPocong"), 2);
  EXPECT_FALSE(store->hasKey("SkinPocong2"));
  EXPECT_EQ(mainLabel(), "250") << "the labels wait for the next preview";
  // The tried skin stays worn next time.
  open("Toko");
  // The second opening reads the worn number back from the store without asking whether the skin
  // is owned.
  EXPECT_EQ(SistemSkin::IDSkin, 2);
  EXPECT_EQ(wornMaterial("Pocong"), "materials/Pocong2.json");
}

TEST_F(SkinShop, the_coin_label_follows_the_store_with_at_least_two_digits) {
  store->setInt("duit", 7);
  open("Toko");
  EXPECT_EQ(component<hantu::Text>("Duit").text(), "07");
  // The store is changed behind the shop's back, and one frame is enough for the label and
  // DataDuit to catch up.
  store->setInt("duit", 1234);
  frames(1);
  EXPECT_EQ(component<hantu::Text>("Duit").text(), "1234");
  EXPECT_EQ(shop().DataDuit, 1234);
}

TEST_F(SkinShop, the_chosen_character_is_the_one_shown_and_keyed) {
  game::TavroDevKontrol3D::IDKarakter = 1;
  // The key is built from the NamaKarakter of the chosen character, so number 2 applies to Kunti
  // and Pocong is not involved.
  store->setInt("skinSkinKunti", 2);
  open("Toko");
  EXPECT_TRUE(object("Pajangan/Kunti").activeSelf());
  EXPECT_FALSE(object("Pajangan/Pocong").activeSelf());
  EXPECT_EQ(SistemSkin::IDSkin, 2);
  EXPECT_EQ(wornMaterial("Kunti"), "materials/Kunti2.json");
}

TEST_F(SkinShop, a_stored_skin_outside_the_table_reads_as_skin_0_and_stays_stored) {
  // Three skins give the range 0 to 2, so 9 is read as 0 and the log names the key.
  store->setInt("skinSkinPocong", 9);
  open("Toko");
  EXPECT_EQ(SistemSkin::IDSkin, 0);
  EXPECT_EQ(mainLabel(), "SKIN TERPAKAI");
  EXPECT_TRUE(log.contains("skinSkinPocong"));
  EXPECT_EQ(store->getInt("skinSkinPocong"), 9) << "rewritten only when the player chooses";
}

// Reuses the materials and helpers of the shop tests, but opens a scene that has SetSkin in it and
// no shop. Tests must store the skin numbers before calling scene(), which also opens it.
class WornSkins : public SkinShop {
 protected:
  void scene(bool everyone) {
    json mats = json::array();
    // Position in Mat is the skin number, so number 2 gives the third path. MenuKhusus decides
    // between dressing all listed characters and only the chosen one.
    json setSkin = {{"type", "SetSkin"},
                    {"MenuKhusus", everyone},
                    {"SkinKarakter",
                     {{{"NamaKarakter", "SkinPocong"}, {"RenderKarakter", "Pajangan/Pocong"},
                       {"Mat", {"materials/Pocong0.json", "materials/Pocong1.json", "materials/Pocong2.json"}}},
                      {{"NamaKarakter", "SkinKunti"}, {"RenderKarakter", "Pajangan/Kunti"},
                       {"Mat", {"materials/Kunti0.json", "materials/Kunti1.json", "materials/Kunti2.json"}}}}}};
    writeScene("Hantu", json::array({{{"name", "Pakai"}, {"components", {setSkin}}},
                                     {{"name", "Pajangan"}, {"children", {model("Pocong"), model("Kunti")}}}}));
    open("Hantu");
  }
};

TEST_F(WornSkins, the_chosen_character_wears_its_stored_skin) {
  store->setInt("skinSkinPocong", 2);
  // Kunti has a valid number as well, so her bare model shows that she was passed over and not
  // that her skin was missing.
  store->setInt("skinSkinKunti", 1);
  scene(false);
  EXPECT_EQ(wornMaterial("Pocong"), "materials/Pocong2.json");
  EXPECT_EQ(wornMaterial("Kunti"), "") << "only the chosen one, unless every character is asked for";
  EXPECT_EQ(SetSkin::IDKarakter, 0);
}

TEST_F(WornSkins, a_menu_dresses_every_character_and_a_bad_number_falls_back_to_skin_0) {
  store->setInt("skinSkinPocong", 1);
  // The list has three materials, so 7 falls back to Kunti0. Pocong still gets his own number, so
  // one bad entry does not disturb the other.
  store->setInt("skinSkinKunti", 7);
  scene(true);
  EXPECT_EQ(wornMaterial("Pocong"), "materials/Pocong1.json");
  EXPECT_EQ(wornMaterial("Kunti"), "materials/Kunti0.json");
  EXPECT_TRUE(log.contains("skinSkinKunti"));
}
