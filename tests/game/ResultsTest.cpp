/*
 * Ends runs with chosen scores in a small scene built from JSON, then checks the coin bonus, the
 * saved best score, and what the claim buttons and rewarded videos pay out. GameSystem holds the
 * score and shows the CanvasSelesai panel when the run ends; the panel works out the bonus and
 * pays it into the store. Coins are kept under "duit" and the best score under "score", and both
 * outlast a reopened scene. A test that needs starting values therefore writes them before it
 * calls endRun().
 */
#include "MenuFixture.h"
#include "game/CanvasSelesai.h"
#include "game/GameSystem.h"
#include "platform/ads/Ads.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

using namespace game;
using namespace game::test;

namespace {

// The hub with its counters, the results panel (hidden until the run ends) and the curtain.
json runScene() {
  // The panel starts inactive, because showing it is what begins a results round. TombolKlaim
  // lists both buttons, so one claim can lock the pair.
  json panel = {{"name", "Selesai"},
                {"active", false},
                {"components",
                 {{{"type", "CanvasSelesai"}, {"Teks_Score", "Selesai/Skor"}, {"Teks_Highscore", "Selesai/Terbaik"},
                   {"Teks_Koin_Bonus", "Selesai/Bonus"}, {"Teks_Koin_Double", "Selesai/Dobel"}, {"Transisi", "Transisi"},
                   {"TombolKlaim", {"Selesai/Ambil", "Selesai/Video"}}}}},
                {"children",
                 {MenuFixture::label("Skor"), MenuFixture::label("Terbaik"), MenuFixture::label("Bonus"), MenuFixture::label("Dobel"),
                  MenuFixture::button("Ambil"), MenuFixture::button("Video")}}};
  // Teks_Uang and Bar_Uang name the same object, which lets a test read the counter's pulse from
  // the scale of "Uang".
  json hub = {{"name", "Hub"},
              {"components",
               {{{"type", "GameSystem"}, {"UI_Selesai", "Selesai"}, {"Teks_Uang", "Uang"}, {"Bar_Uang", "Uang"}}}}};
  return json::array({MenuFixture::label("Uang"), hub, panel, MenuFixture::transition("Transisi")});
}

}  // namespace

class Results : public MenuFixture {
 protected:
  // Only writes the scene. Opening it is left to endRun(), so a test can fill the store in
  // between.
  void SetUp() override { writeScene("Game", runScene()); }
  void endRun(int score) {
    open("Game");
    // The score goes in after open(), since a newly opened scene starts again from 0, and before
    // GameSelesai(), which ends the run with the score it finds.
    GameSystem::instance->DataScore = score;
    GameSystem::instance->GameSelesai();
  }
  CanvasSelesai& panel() { return *CanvasSelesai::instance; }
  std::string text(const std::string& path) { return component<hantu::Text>(path).text(); }
  bool pressable(const std::string& path) { return component<hantu::Button>(path).interactable(); }
};

struct BonusCase {
  const char* name;
  int score;
  float bonus;
};

class ResultsBonus : public Results, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(ResultsBonus, every_full_hundred_points_gives_ten_coins) {
  endRun(GetParam().score);
  // Hundreds are cut off, not rounded: 1234 has 12 full hundreds and gives 120, while 99 gives
  // nothing.
  EXPECT_EQ(panel().DapatKoin, GetParam().bonus);
}

INSTANTIATE_TEST_SUITE_P(Scores, ResultsBonus,
                         ::testing::Values(BonusCase{"zero", 0, 0}, BonusCase{"ninety_nine", 99, 0}, BonusCase{"one_hundred", 100, 10},
                                           BonusCase{"a_thousand_two_hundred_and_thirty_four", 1234, 120}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Results, a_score_of_zero_shows_00_and_claims_nothing_but_still_pulses_the_counter) {
  store->setInt("duit", 30);
  endRun(0);
  frames(1);
  EXPECT_EQ(text("Selesai/Bonus"), "00");
  EXPECT_EQ(text("Selesai/Dobel"), "00");
  panel().Claim(false);
  EXPECT_EQ(store->getInt("duit"), 30);
  // Read straight after the claim, before a frame can move the scale on from its starting value.
  EXPECT_EQ(object("Uang").transform().localScale().x, 2) << "the pulse starts from 2";
}

TEST_F(Results, the_bonus_counts_up_by_a_twentieth_of_the_rest_each_frame_and_never_passes_it) {
  endRun(1234);
  frames(1);
  // The first step is a twentieth of 120, which is 6. The next is a twentieth of the 114 left, or
  // 5.7, making 11.7.
  EXPECT_FLOAT_EQ(panel().KoinSementar, 6);
  EXPECT_EQ(text("Selesai/Bonus"), "06");
  frames(1);
  EXPECT_FLOAT_EQ(panel().KoinSementar, 6 + 114 * 0.05f);
  // Steps of a twentieth alone come ever closer to 120 without arriving, so this long wait checks
  // that the label still ends on the full bonus and the value does not overshoot.
  frames(600);
  EXPECT_LE(panel().KoinSementar, 120);
  EXPECT_EQ(text("Selesai/Bonus"), "120");
  EXPECT_EQ(text("Selesai/Skor"), "1234");
}

TEST_F(Results, the_best_score_is_saved_when_reached_or_equalled_and_shown_at_once) {
  store->setInt("score", 500);
  endRun(400);
  EXPECT_EQ(store->getInt("score"), 500);
  frames(1);
  EXPECT_EQ(text("Selesai/Terbaik"), "500");
  writeScene("Game", runScene());
  endRun(500);
  EXPECT_EQ(store->getInt("score"), 500);
  endRun(650);
  EXPECT_EQ(store->getInt("score"), 650);
  frames(1);
  EXPECT_EQ(text("Selesai/Terbaik"), "650") << "the label reads the store the same frame";
}

TEST_F(Results, the_bonus_is_claimed_once_per_showing) {
  store->setInt("duit", 10);
  endRun(1234);
  panel().Claim(false);
  // 1234 points are worth 120 coins, added to the 10 in the store.
  EXPECT_EQ(store->getInt("duit"), 130);
  EXPECT_TRUE(panel().claimed());
  EXPECT_FALSE(pressable("Selesai/Ambil"));
  EXPECT_FALSE(pressable("Selesai/Video"));
  panel().Claim(false);
  panel().Claim(true);
  EXPECT_EQ(store->getInt("duit"), 130) << "later claims do nothing";
  panel().Iklan(true);
  // Gives a video that had been started by mistake the time to report and pay.
  frames(2);
  EXPECT_EQ(hantu::Ads::instance().rewardedVideosShown(), 0) << "no video for a bonus already taken";
  // Shown again, the panel offers a claim again.
  object("Selesai").setActive(false);
  // Showing the panel again makes it claimable again, so the same run pays a second 120: 130
  // becomes 250.
  object("Selesai").setActive(true);
  EXPECT_TRUE(pressable("Selesai/Ambil"));
  panel().Claim(false);
  EXPECT_EQ(store->getInt("duit"), 250);
}

TEST_F(Results, a_watched_video_doubles_the_truncated_bonus_then_restarts_the_run) {
  store->setInt("duit", 0);
  endRun(1299);
  hantu::SceneObject* before = world.findByPath("Hub");
  panel().Iklan(true);
  frames(2);
  // The bonus is cut to 120 before it is doubled. Doubling first would give 259 from 1299 points.
  EXPECT_EQ(store->getInt("duit"), 240);
  EXPECT_EQ(soundsPlaying().back(), 2);
  // The curtain has to finish closing before the scene is loaded again; the extra 0.1 s carries
  // the test past that moment.
  seconds(kClosing + 0.1f);
  EXPECT_EQ(world.sceneName(), "Game");
  EXPECT_NE(world.findByPath("Hub"), before) << "a fresh run";
  EXPECT_EQ(GameSystem::instance->DataScore, 0);
}

TEST_F(Results, a_video_not_watched_grants_nothing) {
  // The scripted backend has a video available, has it broken off before the end, and reports one
  // frame later, which the two frames waited below cover.
  hantu::Ads::instance().setService(std::make_unique<hantu::ScriptedAds>(hantu::AdsScript{true, false, 1}));
  store->setInt("duit", 5);
  endRun(300);
  panel().Iklan(true);
  frames(2);
  EXPECT_EQ(store->getInt("duit"), 5);
  EXPECT_EQ(soundsPlaying().back(), 3) << "the doubled claim's failure sound";
  panel().Iklan(false);
  frames(2);
  EXPECT_EQ(store->getInt("duit"), 5);
  // A failed video must not use up the claim, so the plain button stays open to the player.
  EXPECT_FALSE(panel().claimed());
  EXPECT_TRUE(pressable("Selesai/Ambil"));
}

TEST_F(Results, a_watched_single_video_claims_the_bonus_once) {
  store->setInt("duit", 0);
  endRun(250);
  panel().Iklan(false);
  frames(2);
  // 250 points hold two full hundreds, so the single claim pays 20. Unlike the doubled claim it
  // does not restart the run.
  EXPECT_EQ(store->getInt("duit"), 20);
  EXPECT_EQ(world.sceneName(), "Game");
  EXPECT_TRUE(object("Selesai").activeSelf()) << "the panel stays for the next button";
}
