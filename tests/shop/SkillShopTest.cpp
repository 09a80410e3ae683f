/*
 * Runs the skill shop with three pages, one per skill slot, and a set of preview objects for each.
 * SistemKameraSkillShop switches pages and previews, while the SistemSkillShop on the page in view
 * handles labels, coins and purchases under its own key. Pages begin inactive, so a page does its
 * start work when its tab first opens it, one frame after the switch. The coins are shared by the
 * pages through the store, and the tests move between tabs to check that no page works with an old
 * amount or label.
 */
#include "../game/MenuFixture.h"
#include "game/TavroDevKontrol3D.h"
#include "platform/ui/Text.h"
#include "shop/SistemKameraSkillShop.h"
#include "shop/SistemSkillShop.h"
#include "shop/TombolSkin.h"
#include "TestSupport.h"

using namespace game::test;
using namespace shop;

namespace {

// Three pages (keys skill1..3), three skills each at prices 0, 100, 200; one preview object
// per skill in each category.
json shopScene() {
  // One inactive button is the template for all three pages, and each page names itself as the
  // place for its buttons.
  json button = {{"name", "Templat"},
                 {"active", false},
                 {"components", {{{"type", "TombolSkin"}, {"Obj_Centang", "Templat/Centang"}, {"Obj_Harga", "Templat/TagHarga"}}}},
                 {"children", {{{"name", "Centang"}}, {{"name", "TagHarga"}}}}};
  json objects = json::array({button, MenuFixture::label("Duit")});
  json pages = json::array(), categories = json::array(), groups = json::array();
  for (int k = 1; k <= 3; ++k) {
    std::string page = hantu::test::numbered("Halaman", k);
    json info = json::array();
    for (int i = 0; i < 3; ++i) info.push_back({{"NamaSkin", hantu::test::numbered("S", i)}, {"HargaSkin", 100 * i}});
    // The KataKunci is both the key of the equipped number and the prefix of the ownership keys:
    // on page 2, skill2 holds the number in use and skill22 marks skill 2 as owned.
    objects.push_back({{"name", page},
                       {"active", false},
                       {"components",
                        {{{"type", "SistemSkillShop"},
                          {"KataKunci", hantu::test::numbered("skill", k)},
                          {"TombolBeli", page + "/Beli"},
                          {"TeksDuit", "Duit"},
                          {"Tombol", "Templat"},
                          {"TempatTombol", page},
                          {"InfoSkin", info}}}},
                       {"children", {MenuFixture::button("Beli", json::array(), json::array({MenuFixture::label("Teks")}))}}});
    pages.push_back(page);
    std::string cat = hantu::test::numbered("Pratinjau/K", k);
    // The preview groups are built in the same order as the pages, because one tab number selects
    // both.
    groups.push_back({{"name", hantu::test::numbered("K", k)}, {"children", {{{"name", "S0"}}, {{"name", "S1"}}, {{"name", "S2"}}}}});
    categories.push_back({{"SkillKategori", cat}, {"SkillList", {cat + "/S0", cat + "/S1", cat + "/S2"}}});
  }
  objects.push_back({{"name", "Pratinjau"}, {"children", groups}});
  objects.push_back({{"name", "Toko"},
                     {"components",
                      {{{"type", "SistemKameraSkillShop"}, {"KategoriObject", pages}, {"SkillKategori", categories}}}}});
  return objects;
}

}  // namespace

class SkillShop : public MenuFixture {
 protected:
  void SetUp() override { writeScene("Toko", shopScene()); }
  SistemSkillShop& page(int k) { return component<SistemSkillShop>(hantu::test::numbered("Halaman", k)); }
  std::string mainLabel(int k) { return component<hantu::Text>(hantu::test::numbered("Halaman", k) + "/Beli/Teks").text(); }
  bool previewing(int k, int i) {
    // activeSelf ignores the parents, so the category group and the skill object are both checked.
    return object(hantu::test::numbered("Pratinjau/K", k)).activeSelf() &&
           object(hantu::test::numbered("Pratinjau/K", k) + "/S" + std::to_string(i)).activeSelf();
  }
  // Tabs count from 0 and pages from 1, so tab(1) shows Halaman2. The frame lets a page shown for
  // the first time run its start.
  void tab(int id) {
    component<SistemKameraSkillShop>("Toko").BtnSetKategori(id);
    frames(1);
  }
};

TEST_F(SkillShop, on_a_fresh_store_every_slot_owns_and_uses_skill_0) {
  open("Toko");
  for (int k = 1; k <= 3; ++k) {
    // Page 1 is open from the beginning; the other two have not started until their tab is chosen.
    if (k > 1) tab(k - 1);
    EXPECT_TRUE(store->hasKey(hantu::test::numbered("skill", k) + "0")) << k;
    EXPECT_EQ(mainLabel(k), "SKILL TERPAKAI") << k;
    EXPECT_EQ(page(k).Skin.size(), 3u) << k;
  }
  EXPECT_FALSE(store->hasKey("skill1")) << "nothing chosen yet: the number reads as 0";
}

TEST_F(SkillShop, a_tab_shows_its_page_and_skill_0_then_a_first_showing_previews_the_equipped_skill) {
  store->setInt("skill2", 2);
  // Marks skill 2 of page 2 as owned, to match the equipped number set above.
  store->setString("skill22", "Mantap");
  open("Toko");
  EXPECT_TRUE(object("Halaman1").activeSelf());
  EXPECT_EQ(SistemSkillShop::instance.get(), &page(1));
  // Called directly instead of through tab(), which would run a frame and hide the moment when
  // skill 0 is still on show.
  component<SistemKameraSkillShop>("Toko").BtnSetKategori(1);
  EXPECT_FALSE(object("Halaman1").activeSelf());
  EXPECT_TRUE(object("Halaman2").activeSelf());
  EXPECT_TRUE(previewing(2, 0)) << "skill 0 of the category first";
  EXPECT_FALSE(object("Pratinjau/K1").activeSelf());
  frames(1);
  EXPECT_TRUE(previewing(2, 2)) << "then the page's own start shows what is equipped";
  EXPECT_FALSE(previewing(2, 0));
}

TEST_F(SkillShop, a_page_shown_again_previews_skill_0_with_labels_to_match) {
  store->setInt("duit", 500);
  open("Toko");
  // Leaves the page on a skill that is not owned, so the label holds the price 200 and has to
  // change when the page returns.
  page(1).SetIDPreview(2);
  EXPECT_EQ(mainLabel(1), "200");
  tab(1);
  tab(0);
  EXPECT_TRUE(previewing(1, 0));
  EXPECT_EQ(mainLabel(1), "SKILL TERPAKAI") << "the button speaks of the skill on show";
}

TEST_F(SkillShop, buying_equips_at_once_under_the_page_key) {
  store->setInt("duit", 100);
  open("Toko");
  page(1).SetIDPreview(1);
  EXPECT_TRUE(previewing(1, 1));
  // The main button acts on the previewed skill: skill 1 costs 100, the whole balance, and is
  // equipped in the same press.
  page(1).TombolUtama();
  EXPECT_EQ(store->getInt("duit"), 0);
  EXPECT_TRUE(store->hasKey("skill11"));
  EXPECT_EQ(store->getInt("skill1"), 1);
  EXPECT_EQ(mainLabel(1), "SKILL TERPAKAI");
  EXPECT_EQ(soundsPlaying().back(), 1);
}

TEST_F(SkillShop, a_purchase_on_one_page_is_not_refunded_by_a_purchase_on_another) {
  store->setInt("duit", 300);
  open("Toko");
  tab(1);  // both pages have started and read 300
  tab(0);
  // Skill 2 costs 200 of the 300 coins, which leaves 100 for the other page.
  page(1).SetIDPreview(2);
  page(1).TombolUtama();
  EXPECT_EQ(store->getInt("duit"), 100);
  tab(1);
  EXPECT_EQ(component<hantu::Text>("Duit").text(), "100") << "the page shown again reads the coins again";
  page(2).SetIDPreview(1);
  page(2).TombolUtama();
  EXPECT_EQ(store->getInt("duit"), 0) << "300 - 200 - 100, not 300 - 100";
  // With 0 coins left, the price of 200 is refused and the equipped number stays at 1.
  page(2).SetIDPreview(2);
  page(2).TombolUtama();
  EXPECT_EQ(soundsPlaying().back(), 3);
  EXPECT_TRUE(log.contains("Duiit Tidak Cukup"));
  EXPECT_EQ(store->getInt("duit"), 0);
  EXPECT_EQ(store->getInt("skill2"), 1);
}

TEST_F(SkillShop, a_skill_button_previews_its_skill_on_the_page_shown_last) {
  open("Toko");
  tab(2);
  TombolSkin& button = *page(3).Skin.at(2);
  // The button does not name a page. The press reaches the page shown last, so page 3 changes its
  // preview and page 1 stays at 0.
  button.PencetTombolSkill();
  EXPECT_EQ(page(3).SkinPreview, 2);
  EXPECT_TRUE(previewing(3, 2));
  EXPECT_EQ(page(1).SkinPreview, 0);
  // The click comes first, hence front() rather than back().
  EXPECT_EQ(soundsPlaying().front(), 0);
}

TEST_F(SkillShop, a_stored_skill_outside_the_table_reads_as_skill_0) {
  // A negative number lies below the table of 0 to 2. It is read as 0, but the stored value is
  // left as it was.
  store->setInt("skill1", -3);
  open("Toko");
  EXPECT_EQ(page(1).IDSkin, 0);
  EXPECT_TRUE(log.contains("skill1"));
  EXPECT_EQ(store->getInt("skill1"), -3);
}
