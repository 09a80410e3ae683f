/*
 * Drives the buy button and the try button through scenes written as JSON, then checks the stored
 * coins, the ownership key, the sounds and the active markers. A marker starts inactive and a hook
 * switches it on, so an active marker proves that its hook ran. Coins and ownership go into the
 * store before the scene opens, because the buy button already raises a hook and writes its label
 * at the start. A trial goes another way: the video's success hook sets the character number and
 * then asks the try button to start the game, without touching the store.
 */
#include "../game/MenuFixture.h"
#include "game/TavroDevKontrol3D.h"
#include "platform/ads/Ads.h"
#include "platform/ui/Text.h"
#include "shop/BtnBeliKarakter.h"
#include "shop/BtnTestKarakter.h"

using namespace game::test;
using namespace shop;

namespace {

json marker(const std::string& name) { return {{"name", name}, {"active", false}}; }

// One hook entry: it calls SetActive(true) on the named object and never switches it off, so a
// raised marker stays up until the test looks.
json flag(const std::string& name) { return {{"target", name}, {"call", "SetActive"}, {"arg", true}}; }

// A buy button for the kunti at 1500 coins and a try button; markers show which hook was raised.
json selection(const std::string& transitionName) {
  // The same name goes to the transition object and to the hook that calls v_SetIdKarakter, so
  // that hook still finds its target when the name is not CanvasSelesai. The try button's hook
  // list ends with its own v_BehasilPakai, after the character number has been set.
  return json::array({MenuFixture::label("Harga"), marker("Terbeli"), marker("SudahTerbeli"), marker("BelumTerbeli"), marker("Video"),
                      {{"name", "Beli"},
                       {"components",
                        {{{"type", "BtnBeliKarakter"}, {"IDKarakter", "Kunti"}, {"Harga", 1500}, {"TeksNya", "Harga"},
                          {"OnTerbeli", {flag("Terbeli")}}, {"OnSudahTerbeli", {flag("SudahTerbeli")}},
                          {"OnBelumTerbeli", {flag("BelumTerbeli")}}}}}},
                      {{"name", "Coba"},
                       {"components",
                        {{{"type", "BtnTestKarakter"},
                          {"OnVideoSukses", {flag("Video"),
                                             {{"target", transitionName}, {"component", "UI_Control"}, {"call", "v_SetIdKarakter"}, {"arg", 1}},
                                             {{"target", "Coba"}, {"component", "BtnTestKarakter"}, {"call", "v_BehasilPakai"}}}}}}}},
                      MenuFixture::transition(transitionName),
                      {{"name", "Model"},
                       {"components", {{{"type", "AutoHideKarakter"}, {"Karakter", {"Model/Pocong", "Model/Kunti"}}}}},
                       {"children", {{{"name", "Pocong"}}, {{"name", "Kunti"}}}}}});
}

}  // namespace

class CharacterPurchase : public MenuFixture {
 protected:
  // Pilih and Tanpa differ in the name of the transition object alone. Game has to exist because a
  // finished trial moves there.
  void SetUp() override {
    writeScene("Pilih", selection("CanvasSelesai"));
    writeScene("Tanpa", selection("Layar"));
    writeScene("Game", json::array({transition("Transisi")}));
  }
  BtnBeliKarakter& buy() { return component<BtnBeliKarakter>("Beli"); }
  BtnTestKarakter& tryOut() { return component<BtnTestKarakter>("Coba"); }
  std::string priceLabel() { return component<hantu::Text>("Harga").text(); }
  bool raised(const std::string& m) { return object(m).activeSelf(); }
};

TEST_F(CharacterPurchase, the_price_shows_grouped_thousands_and_the_name_once_bought) {
  store->setInt("duit", 1500);
  open("Pilih");
  // The separator is left open: 1.500 and 1,500 both pass, while a plain 1500 fails.
  EXPECT_NE(priceLabel(), "1500") << "grouped: " << priceLabel();
  EXPECT_EQ(priceLabel().front(), '1');
  EXPECT_EQ(priceLabel().substr(priceLabel().size() - 3), "500");
  EXPECT_TRUE(raised("BelumTerbeli"));
  EXPECT_FALSE(raised("Terbeli"));
  buy().v_Beli();
  EXPECT_EQ(store->getInt("duit"), 0) << "coins equal to the price are enough";
  EXPECT_TRUE(store->hasKey("BeliKarakterKunti"));
  EXPECT_EQ(priceLabel(), "Kunti");
  EXPECT_TRUE(raised("Terbeli"));
  // This hook belongs to a press on a character that was already owned, so the purchase itself
  // must not raise it.
  EXPECT_FALSE(raised("SudahTerbeli"));
  EXPECT_EQ(soundsPlaying().back(), 1);
}

TEST_F(CharacterPurchase, an_owned_character_only_raises_its_hook) {
  store->setInt("duit", 5000);
  // The ownership key is BeliKarakter followed by the button's IDKarakter, here Kunti.
  store->setString("BeliKarakterKunti", "Mantap");
  open("Pilih");
  EXPECT_TRUE(raised("Terbeli")) << "found owned at the start";
  EXPECT_FALSE(raised("BelumTerbeli"));
  EXPECT_EQ(priceLabel(), "Kunti");
  buy().v_Beli();
  EXPECT_TRUE(raised("SudahTerbeli"));
  EXPECT_TRUE(soundsPlaying().empty());
  EXPECT_EQ(store->getInt("duit"), 5000);
}

TEST_F(CharacterPurchase, too_few_coins_refuse) {
  // One coin below the price of 1500, the closest amount that must be refused.
  store->setInt("duit", 1499);
  open("Pilih");
  buy().v_Beli();
  EXPECT_EQ(soundsPlaying().back(), 3);
  EXPECT_EQ(store->getInt("duit"), 1499);
  EXPECT_FALSE(store->hasKey("BeliKarakterKunti"));
}

TEST_F(CharacterPurchase, a_watched_trial_chooses_the_character_and_starts_the_game) {
  open("Pilih");
  tryOut().v_Coba();
  frames(2);
  EXPECT_TRUE(raised("Video"));
  EXPECT_EQ(soundsPlaying().back(), 1);
  // The 1 is the argument of the v_SetIdKarakter hook. It is static, so it outlives the change of
  // scene.
  EXPECT_EQ(game::TavroDevKontrol3D::IDKarakter, 1);
  // Waits slightly longer than the closing of the transition, since the scene changes only after
  // it.
  seconds(kClosing + 0.1f);
  EXPECT_EQ(world.sceneName(), "Game");
  EXPECT_FALSE(store->hasKey("BeliKarakterKunti")) << "a trial buys nothing";
}

TEST_F(CharacterPurchase, a_trial_not_watched_to_the_end_gives_nothing) {
  // A video is available here, but it is not watched to the end. The service is replaced before
  // the press that asks for it.
  hantu::Ads::instance().setService(std::make_unique<hantu::ScriptedAds>(hantu::AdsScript{true, false, 1}));
  open("Pilih");
  tryOut().v_Coba();
  frames(2);
  EXPECT_FALSE(raised("Video"));
  EXPECT_EQ(soundsPlaying().back(), 3);
  // The number stays 0 because the call that sets it sits in the success hook.
  EXPECT_EQ(game::TavroDevKontrol3D::IDKarakter, 0);
}

TEST_F(CharacterPurchase, without_a_video_to_show_the_try_button_does_nothing) {
  hantu::Ads::instance().setService(std::make_unique<hantu::ScriptedAds>(hantu::AdsScript{false, true, 1}));
  open("Pilih");
  tryOut().v_Coba();
  frames(3);
  EXPECT_FALSE(raised("Video"));
  EXPECT_TRUE(soundsPlaying().empty());
  // The count shows that no video was started, which an inactive marker alone could not prove.
  EXPECT_EQ(hantu::Ads::instance().rewardedVideosShown(), 0);
}

TEST_F(CharacterPurchase, a_scene_without_canvas_selesai_cannot_start_the_game) {
  open("Tanpa");
  tryOut().v_Coba();
  frames(2);
  EXPECT_TRUE(raised("Video"));
  // The same wait as in the working case, so staying in Tanpa is not just a matter of looking too
  // early.
  seconds(kClosing + 0.1f);
  EXPECT_EQ(world.sceneName(), "Tanpa");
  EXPECT_TRUE(log.contains("CanvasSelesai"));
}

TEST_F(CharacterPurchase, only_the_chosen_character_model_is_shown) {
  // Must be set before the scene opens. Index 1 picks the second entry of the Karakter list,
  // Model/Kunti.
  game::TavroDevKontrol3D::IDKarakter = 1;
  open("Pilih");
  EXPECT_FALSE(object("Model/Pocong").activeSelf());
  EXPECT_TRUE(object("Model/Kunti").activeSelf());
}
