/*
 * Drives the menu components through real scene loads and checks what they leave behind: the
 * loaded scene, static fields, sounds, stored settings, time scale and quit request. A typical
 * test opens a scene, calls a UI_Control method as a button would, then steps frames until the
 * closing animation has fired its event. The requested scene name is static, so it is shared by
 * the controls of a scene and outlives them. Tests outside the MenuCommands family write their own
 * scenes before opening one.
 */
#include "MenuFixture.h"
#include "game/GameSystem.h"
#include "game/Iklan.h"
#include "game/TavroDevKontrol3D.h"
#include "game/UI_Control.h"
#include "platform/ads/Ads.h"
#include "platform/anim/Animator.h"
#include "platform/net/WebLink.h"
#include "platform/store/Progress.h"
#include "platform/ui/Text.h"

using namespace game;
using namespace game::test;

class MenuCommands : public MenuFixture {
 protected:
  void SetUp() override {
    // Two transition objects, because the test of competing requests needs a second animation
    // running beside the first.
    writeScene("Menu", json::array({transition("Transisi"), transition("Lain")}));
    writeScene("Game", json::array({transition("Transisi")}));
    writeScene("Toko", json::array({transition("Transisi")}));
  }
  UI_Control& control(const std::string& path = "Transisi") { return component<UI_Control>(path); }
};

TEST_F(MenuCommands, a_scene_change_waits_for_the_end_of_the_closing_animation) {
  open("Menu");
  control().Btn_Pindah("Game");
  EXPECT_EQ(UI_Control::Scene_Name, "Game");
  EXPECT_EQ(component<hantu::Animator>("Transisi").currentStateName(), "end");
  EXPECT_EQ(soundsPlaying(), std::vector<int>{0});
  // 0.4 s is 24 frames, still short of the event at 0.5 s; the 0.15 s below adds 9 more and passes
  // it.
  seconds(kClosing - 0.1f);
  EXPECT_EQ(world.sceneName(), "Menu");
  seconds(0.15f);
  EXPECT_EQ(world.sceneName(), "Game");
  EXPECT_TRUE(world.findByPath("Transisi")) << "the new scene's own transition object";
}

TEST_F(MenuCommands, the_last_request_before_the_animation_ends_wins) {
  open("Menu");
  control("Transisi").Btn_Pindah("Game");
  // The first animation is 0.2 s in when the second request replaces the shared Scene_Name, so its
  // event at 0.5 s already finds "Toko". One more second outlasts both animations.
  seconds(0.2f);
  control("Lain").Btn_Pindah("Toko");
  seconds(1.0f);
  EXPECT_EQ(world.sceneName(), "Toko");
}

TEST_F(MenuCommands, a_scene_change_activates_its_hidden_transition_object_first) {
  open("Menu");
  // The animator sits on the object being hidden, so unless the request activates it, the closing
  // animation has nothing to run on.
  object("Transisi").setActive(false);
  control().Btn_Pindah("Game");
  EXPECT_TRUE(object("Transisi").activeSelf());
  seconds(kClosing + 0.1f);
  EXPECT_EQ(world.sceneName(), "Game");
}

TEST_F(MenuCommands, restart_reloads_the_active_scene_through_the_closing_animation) {
  open("Toko");
  store->setInt("marker", 1);
  // A restart leaves the scene name unchanged, so only the identity of an object shows that a
  // reload took place. After the reload this pointer is compared, not dereferenced.
  hantu::SceneObject* before = world.findByPath("Transisi");
  control().Btn_Restart();
  EXPECT_EQ(UI_Control::Scene_Name, "Toko");
  frames(2);
  EXPECT_EQ(world.findByPath("Transisi"), before) << "not before the animation has ended";
  seconds(kClosing);
  EXPECT_EQ(world.sceneName(), "Toko");
  EXPECT_NE(world.findByPath("Transisi"), before) << "a fresh copy of the scene";
}

TEST_F(MenuCommands, going_back_to_a_remembered_scene) {
  open("Toko");
  control().SaveSceneName();
  EXPECT_EQ(UI_Control::SaveScene, "Toko");
  // SaveScene is static and survives this change: the later Btn_Pindah_SaveScene is called on the
  // control of the Menu scene, not on the one that saved the name.
  control().Btn_Pindah("Menu");
  seconds(kClosing + 0.1f);
  control().Btn_Pindah_SaveScene();
  seconds(kClosing + 0.1f);
  EXPECT_EQ(world.sceneName(), "Toko");
}

TEST_F(MenuCommands, a_name_that_leads_to_no_scene_is_reported_and_the_scene_stays) {
  // The last name climbs out of the scenes folder and back to a file that does exist, so it has to
  // be refused for its form, not for a missing file.
  for (const char* name : {"Hilang", "", "../scenes/Game"}) {
    open("Menu");
    // Cleared after opening, so that a report from the previous name cannot satisfy the check
    // below.
    log.clear();
    control().Btn_Pindah(name);
    seconds(kClosing + 0.1f);
    EXPECT_EQ(world.sceneName(), "Menu") << name;
    EXPECT_TRUE(log.contains("Scene_Name")) << name;
  }
}

TEST_F(MenuCommands, close_hides_the_panel_with_a_click) {
  open("Menu");
  control("Lain").close();
  EXPECT_FALSE(object("Lain").activeSelf());
  // The click comes from the shared player's own object, so it keeps sounding although the panel
  // is now inactive.
  EXPECT_EQ(soundsPlaying(), std::vector<int>{0});
}

TEST_F(MenuCommands, hooks_follow_enabling_and_disabling) {
  // Penanda starts inactive and stands after Panel in the file. Finding it active after loading
  // shows both that the enable hook ran and that its target was found despite the order.
  writeScene("Hooks", {{{"name", "Panel"},
                        {"components",
                         {{{"type", "UI_Control"},
                           {"OnEnables", {{{"target", "Penanda"}, {"call", "SetActive"}, {"arg", true}}}},
                           {"OnDisables", {{{"target", "Penanda"}, {"call", "SetActive"}, {"arg", false}}}}}}}},
                       {{"name", "Penanda"}, {"active", false}}});
  open("Hooks");
  EXPECT_TRUE(object("Penanda").activeSelf()) << "raised when the panel was enabled at load";
  object("Panel").setActive(false);
  EXPECT_FALSE(object("Penanda").activeSelf());
}

TEST_F(MenuCommands, flags_for_the_next_game_scene) {
  open("Menu");
  control().CheckNewGame(true);
  control().v_SetIdKarakter(1);
  EXPECT_TRUE(GameSystem::NewGame);
  EXPECT_EQ(TavroDevKontrol3D::IDKarakter, 1);
  // The in-memory store starts empty for each test, so a size of 0 proves that neither call wrote
  // to it.
  EXPECT_EQ(store->all().size(), 0u) << "neither is saved";
}

TEST_F(MenuCommands, set_time_takes_zero_and_up_and_refuses_the_rest) {
  open("Menu");
  control().SetTime(0);
  EXPECT_EQ(world.time().timeScale, 0.0f);
  control().SetTime(1);
  EXPECT_EQ(world.time().timeScale, 1.0f);
  // The scale was last set to 1, so each refused value must leave 1 behind. NaN compares false
  // with everything and infinity passes a lower bound, so a lone "below zero" check would let both
  // through.
  for (float bad : {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    control().SetTime(bad);
    EXPECT_EQ(world.time().timeScale, 1.0f) << bad;
  }
}

TEST_F(MenuCommands, quit_plays_the_click_and_asks_the_application_to_close) {
  open("Menu");
  EXPECT_FALSE(world.quitRequested());
  control().Btn_ExitGame();
  EXPECT_TRUE(world.quitRequested());
  EXPECT_EQ(soundsPlaying(), std::vector<int>{0});
}

TEST_F(MenuCommands, web_links_go_to_the_opener_with_a_click) {
  std::vector<std::string> opened;
  hantu::setWebLinkOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  open("Menu");
  control().Btn_Url("https://contoh.id/hantu");
  control().Btn_Url("file:///etc/passwd");
  // The opener is process-wide and holds a reference to the local `opened`, so it has to be
  // replaced before this function returns.
  hantu::setWebLinkOpener({});
  EXPECT_EQ(opened, std::vector<std::string>{"https://contoh.id/hantu"}) << "only web addresses";
  // Two clicks: the refused address makes the sound as well.
  EXPECT_EQ(soundsPlaying(), (std::vector<int>{0, 0}));
}

// One outcome of the video: whether it was watched, the coins expected in the store afterwards,
// and the index of the newest sound (2 is coins.wav, 3 is failure.wav).
struct FreeCoinsCase {
  const char* name;
  bool watched;
  int stored;
  int soundId;
};

class FreeCoins : public MenuCommands, public ::testing::WithParamInterface<FreeCoinsCase> {};

TEST_P(FreeCoins, the_reward_is_added_to_the_stored_coins_only_for_a_watched_video) {
  const FreeCoinsCase& c = GetParam();
  hantu::Ads::instance().setService(std::make_unique<hantu::ScriptedAds>(hantu::AdsScript{true, c.watched, 2}));
  store->setInt("duit", 40);
  open("Menu");
  control().IklanGratisDuit(100);
  EXPECT_EQ(control().SaveDuit, 100);
  store->setInt("duit", 45);  // a pickup elsewhere while the video runs
  frames(3);
  // The reward goes onto the balance at the end of the video: 45 + 100 = 145. Adding it to the
  // balance seen at the click would give 140 and lose the pickup. A skipped video leaves 45.
  EXPECT_EQ(store->getInt("duit"), c.stored);
  std::vector<int> sounds = soundsPlaying();
  // The list runs oldest first, so the last entry belongs to the outcome even if the click is
  // still sounding.
  EXPECT_EQ(sounds.back(), c.soundId);
}

INSTANTIATE_TEST_SUITE_P(Video, FreeCoins,
                         ::testing::Values(FreeCoinsCase{"watched", true, 145, 2}, FreeCoinsCase{"skipped", false, 45, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

class AdStarter : public MenuFixture {};

TEST_F(AdStarter, the_first_starter_survives_scene_loads_and_a_later_one_removes_itself) {
  // The fixture has already initialised Ads; without this reset the count at the end would not
  // belong to the starters alone.
  hantu::Ads::instance().reset();
  writeScene("Satu", json::array({{{"name", "Iklan"}, {"components", {{{"type", "Iklan"}}}}}, transition("Transisi")}));
  writeScene("Dua", json::array({{{"name", "Iklan"}, {"components", {{{"type", "Iklan"}}}}}, transition("Transisi")}));
  open("Satu");
  Iklan* first = Iklan::instance.get();
  ASSERT_TRUE(first);
  EXPECT_EQ(world.time().targetFrameRate, 60);
  component<UI_Control>("Transisi").Btn_Pindah("Dua");
  seconds(kClosing + 0.1f);
  ASSERT_EQ(world.sceneName(), "Dua");
  // Both scenes carry a starter. The unchanged instance, the single component and the single
  // initialise call together show that the newcomer left without setting up Ads again.
  EXPECT_EQ(Iklan::instance.get(), first);
  EXPECT_EQ(world.findComponents<Iklan>().size(), 1u) << "the second starter is gone";
  EXPECT_EQ(hantu::Ads::instance().initialiseCalls(), 1);
}

class MenuCoinLabels : public MenuFixture {};

TEST_F(MenuCoinLabels, both_labels_follow_the_store_every_frame) {
  // BarUang is given no label and has to look below its own object, while TextDuit is told its
  // label by name in Teks.
  writeScene("Label", json::array({{{"name", "Bar"}, {"components", {{{"type", "BarUang"}}}}, {"children", {label("Angka")}}},
                                   label("Duit"),
                                   {{"name", "Hub"}, {"components", {{{"type", "TextDuit"}, {"Teks", "Duit"}}}}}}));
  store->setInt("duit", 7);
  open("Label");
  EXPECT_EQ(component<hantu::Text>("Bar/Angka").text(), "7") << "plain digits, found among the children";
  EXPECT_EQ(component<hantu::Text>("Duit").text(), "7");
  store->setInt("duit", 1234567);
  frames(1);
  EXPECT_EQ(component<hantu::Text>("Bar/Angka").text(), "1234567");
  std::string grouped = component<hantu::Text>("Duit").text();
  // Comparing the digits and the length separately keeps the test independent of which character
  // separates the thousands.
  std::string digits;
  for (char ch : grouped)
    if (ch >= '0' && ch <= '9') digits += ch;
  EXPECT_EQ(digits, "1234567");
  EXPECT_GT(grouped.size(), digits.size()) << "thousands grouped: " << grouped;
}
