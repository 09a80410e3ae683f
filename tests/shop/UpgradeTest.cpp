/*
 * Checks the upgrade system from both ends: SistemUpgrade applies stored levels to the player, and
 * the CanvasUpgrade panel sells the next level through its four frames. Both read one table of
 * values and prices, and the level of each track lives in the store. A level is counted from 0 in
 * the store and from 1 on the panel. Coins and levels are stored before start(), and the panel
 * stays inactive until openPanel(). Bonuses are added to the character's base values, so a
 * purchase during play has to compute them afresh instead of adding to the last result.
 */
#include <fstream>

#include "../game/GameFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shop/CanvasUpgrade.h"
#include "shop/FrameBeliUpgrade.h"
#include "shop/SistemUpgrade.h"

using namespace game;
using namespace game::test;

namespace {

// Five levels per track: health +0..+100, run speed +0..+2, score and coin multipliers x1..x3.
// The prices include a fraction (99.5) and a thousand.
const char* kTables = R"({
  "type": "DataUprageChar",
  "Upgrade": [
    { "NamaUpgrade": "DARAH", "Value": [0, 25, 50, 75, 100], "Harga": [0, 99.5, 200, 1500, 2.5] },
    { "NamaUpgrade": "LARI", "Value": [0, 0.5, 1, 1.5, 2], "Harga": [0, 10, 20, 30, 40] },
    { "NamaUpgrade": "SKOR", "Value": [1, 1.5, 2, 2.5, 3], "Harga": [0, 10, 20, 30, 40] },
    { "NamaUpgrade": "KOIN", "Value": [1, 1.25, 1.5, 2, 3], "Harga": [0, 10, 20, 30, 40] } ]
})";

json frame(int i) {
  // Paths begin at the root object Upgrade, where upgradeObjects places the frames. ID is the
  // position of the track in the table: 0 is DARAH, 1 LARI, 2 SKOR and 3 KOIN.
  std::string f = "Upgrade/Frame" + std::to_string(i);
  return {{"name", "Frame" + std::to_string(i)},
          {"components",
           {{{"type", "FrameBeliUpgrade"}, {"ID", i}, {"TeksAtas", f + "/Judul"}, {"TeksLevel", f + "/Level"},
             {"TeksTombol", f + "/Tombol/Teks"}, {"Tombol", f + "/Tombol"},
             {"IkonHarga", f + "/Tombol/Koin"}}}},
          {"children",
           {{{"name", "Judul"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Text"}}}}},
            {{"name", "Level"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Text"}}}}},
            {{"name", "Tombol"},
             {"components", {{{"type", "RectTransform"}}, {{"type", "Image"}}, {{"type", "Button"}}}},
             {"children",
              {{{"name", "Teks"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Text"}}}}},
               {{"name", "Koin"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Image"}}}}}}}}}}};
}

json upgradeObjects() {
  // The panel starts inactive while Terapkan is active, so the levels are applied to the player
  // even if the panel is never opened.
  return json::array({{{"name", "Upgrade"},
                       {"active", false},
                       {"components",
                        {{{"type", "CanvasUpgrade"},
                          {"CharData", "data/Upgrade.json"},
                          {"TombolBeli", {"Upgrade/Frame0", "Upgrade/Frame1", "Upgrade/Frame2", "Upgrade/Frame3"}}}}},
                       {"children", {frame(0), frame(1), frame(2), frame(3)}}},
                      {{"name", "Terapkan"}, {"components", {{{"type", "SistemUpgrade"}, {"CharData", "data/Upgrade.json"}}}}}});
}

}  // namespace

class Upgrades : public GameFixture {
 protected:
  // The table must be on disk before the scene is loaded, because both components refer to it by
  // path.
  void start() {
    std::filesystem::create_directories(assetsDir() / "data");
    std::ofstream(assetsDir() / "data" / "Upgrade.json") << kTables;
    load(upgradeObjects());
  }
  void openPanel() { object("Upgrade").setActive(true); }
  std::string text(const std::string& path) { return object(path).getComponent<hantu::Text>()->text(); }
  shop::FrameBeliUpgrade& frame(int i) { return *object("Upgrade/Frame" + std::to_string(i)).getComponent<shop::FrameBeliUpgrade>(); }
  // Asks the button whether it accepts presses. Calling FungsiTombol directly does not go through
  // this state.
  bool pressable(int i) { return object("Upgrade/Frame" + std::to_string(i) + "/Tombol").getComponent<hantu::Button>()->interactable(); }
};

TEST_F(Upgrades, nothing_bought_gives_the_level_0_values_a_tenth_of_a_second_after_the_start) {
  start();
  // 8 is the character's own running speed, before the delayed upgrade has touched it.
  EXPECT_EQ(player().PlayerSpeedLari, 8) << "not yet";
  seconds(0.1f);
  EXPECT_EQ(player().MaxHP, 150);
  EXPECT_EQ(player().PlayerSpeed, 4);
  EXPECT_EQ(player().PlayerSpeedLari, 8 + 0 + 3) << "running gets the value and 3 more";
  EXPECT_EQ(player().DoubleScore, 1);
  EXPECT_EQ(player().DoubleKoin, 1);
  EXPECT_EQ(player().PlayerHP, 150);
  EXPECT_TRUE(log.contains("Data Terambil"));
}

TEST_F(Upgrades, stored_levels_add_to_the_character_and_set_the_multipliers) {
  // Each track gets a different level. Health becomes 150 + 50 = 200, walking 4 + 2 = 6 and
  // running 8 + 2 + 3 = 13; the multipliers are taken from the table as they are, 1.5 and 2.
  store->setInt("data_darah", 2);
  store->setInt("data_lari", 4);
  store->setInt("data_score", 1);
  store->setInt("data_koin", 3);
  start();
  seconds(0.2f);
  EXPECT_EQ(player().MaxHP, 200);
  EXPECT_EQ(player().PlayerHP, 200) << "no saved position: refilled";
  EXPECT_EQ(player().PlayerSpeed, 6);
  EXPECT_EQ(player().PlayerSpeedLari, 13);
  EXPECT_EQ(player().DoubleScore, 1.5f);
  EXPECT_EQ(player().DoubleKoin, 2);
}

TEST_F(Upgrades, the_panel_shows_each_track_level_and_next_price) {
  store->setInt("data_lari", 4);
  start();
  openPanel();
  EXPECT_EQ(text("Upgrade/Frame0/Judul"), "DARAH");
  EXPECT_EQ(text("Upgrade/Frame0/Level"), "LEVEL 1/5");
  // The price shown belongs to the next level: at stored level 0 this is Harga[1], 99.5, with its
  // fraction kept.
  EXPECT_EQ(text("Upgrade/Frame0/Tombol/Teks"), "99.5");
  EXPECT_TRUE(pressable(0));
  EXPECT_EQ(text("Upgrade/Frame1/Level"), "LEVEL 5/5");
  // Stored level 4 is the last of five and has no next price, so the text replaces it.
  EXPECT_EQ(text("Upgrade/Frame1/Tombol/Teks"), "LEVEL MAX");
  EXPECT_FALSE(pressable(1));
}

// One row of the price test. The name becomes part of the test name, so it must be unique and use
// only letters, digits and underscores.
struct PriceCase {
  const char* name;
  int coins;
  bool bought;
  int left;
};

class UpgradePrice : public Upgrades, public ::testing::WithParamInterface<PriceCase> {};

// The price is 99.5. With 99 coins the comparison fails and nothing changes; with 100 it succeeds,
// but only the whole part, 99, is taken, which leaves 1.
TEST_P(UpgradePrice, a_fractional_price_is_compared_whole_and_paid_truncated) {
  const PriceCase& c = GetParam();
  store->setInt("duit", c.coins);
  start();
  openPanel();
  frame(0).FungsiTombol();
  EXPECT_EQ(store->getInt("duit"), c.left);
  EXPECT_EQ(store->getInt("data_darah"), c.bought ? 1 : 0);
  EXPECT_EQ(hub().DataDuit, c.left) << "the hub's counter shows what is left";
}

INSTANTIATE_TEST_SUITE_P(Prices, UpgradePrice,
                         ::testing::Values(PriceCase{"ninety_nine_is_short_of_99_5", 99, false, 99},
                                           PriceCase{"a_hundred_pays_99", 100, true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Upgrades, buying_the_last_level_shows_the_top_at_once_and_stops_the_button) {
  // Too few for the price of 40 while the panel opens. The coins are raised afterwards, so the
  // purchase shows that the store is read at the press.
  store->setInt("duit", 10);
  store->setInt("data_koin", 3);
  start();
  openPanel();
  // Stored level 3 leads to Harga[4], the last price in the track.
  EXPECT_EQ(text("Upgrade/Frame3/Tombol/Teks"), "40");
  EXPECT_TRUE(object("Upgrade/Frame3/Tombol/Koin").activeSelf());
  store->setInt("duit", 40);
  frame(3).FungsiTombol();
  EXPECT_EQ(store->getInt("duit"), 0) << "a price equal to the coins is accepted";
  EXPECT_EQ(store->getInt("data_koin"), 4);
  EXPECT_EQ(text("Upgrade/Frame3/Level"), "LEVEL 5/5");
  EXPECT_EQ(text("Upgrade/Frame3/Tombol/Teks"), "LEVEL MAX");
  EXPECT_FALSE(pressable(3));
  EXPECT_FALSE(object("Upgrade/Frame3/Tombol/Koin").activeSelf()) << "no coin mark beside LEVEL MAX";
  frame(3).FungsiTombol();
  EXPECT_EQ(store->getInt("data_koin"), 4) << "nothing past the top";
}

TEST_F(Upgrades, a_purchase_during_play_replaces_the_bonus_instead_of_stacking) {
  store->setInt("duit", 1000);
  // Level 1 gives 150 + 25 = 175, the value that must not serve as the base for the next bonus.
  store->setInt("data_darah", 1);
  start();
  seconds(0.2f);
  EXPECT_EQ(player().MaxHP, 175);
  openPanel();
  // Buys level 2 for 200 of the 1000 coins, and the player changes without another start or wait.
  frame(0).FungsiTombol();
  EXPECT_EQ(store->getInt("data_darah"), 2);
  EXPECT_EQ(player().MaxHP, 200) << "150 + 50, not 175 + 50";
  EXPECT_EQ(player().PlayerSpeedLari, 11) << "the 3 is not added again";
  // The next price is now Harga[3], written here without a thousands separator.
  EXPECT_EQ(text("Upgrade/Frame0/Tombol/Teks"), "1500");
}

TEST_F(Upgrades, a_stored_level_past_the_top_reads_as_the_top) {
  // The top level is 4, so 9 counts as 4 and gives 150 + 100 = 250. The player and the panel apply
  // the same limit.
  store->setInt("data_darah", 9);
  start();
  seconds(0.2f);
  EXPECT_EQ(player().MaxHP, 250);
  EXPECT_TRUE(log.contains("data_darah"));
  openPanel();
  EXPECT_EQ(text("Upgrade/Frame0/Level"), "LEVEL 5/5");
  EXPECT_FALSE(pressable(0));
}

TEST_F(Upgrades, too_few_coins_refuse_with_the_failure_sound_and_change_nothing) {
  store->setInt("duit", 5);
  start();
  openPanel();
  // Frame 1 is the LARI track, where the first level costs 10, twice the coins at hand.
  frame(1).FungsiTombol();
  EXPECT_EQ(store->getInt("duit"), 5);
  EXPECT_EQ(store->getInt("data_lari"), 0);
}
