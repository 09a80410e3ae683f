/*
 * Checks the promise the Ads service makes to the game: each rewarded video asked for is answered
 * once, on a later frame, for as long as the asking component lives. Ads is one shared instance
 * that hands the work to a replaceable backend, while an AdsSystem in each world holds the waiting
 * requests and delivers their reports as the world steps. Scripted backends fix the outcome and
 * delay, a counting one never finishes, and the placeholder draws a real panel with a skip button.
 * Initialising comes before asking, except where its absence is the point.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Screen.h"
#include "platform/ads/Ads.h"
#include "platform/ads/AdsPlaceholder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "TestSupport.h"

using namespace hantu;

namespace {

// The game's side of a rewarded video: it counts the reports it gets.
class VideoButton : public Component {
 public:
  std::vector<bool> reports;
  // Runs in step with reports: entry i is the frame on which report i arrived.
  std::vector<uint64_t> frames;
  bool askAgain = false;
  void ask() {
    // The component passes itself as the owner and the callback captures it. That depends on Ads
    // dropping the report once the owner is gone, which a test below checks.
    Ads::instance().showRewardedVideo(*this, [this](bool watched) {
      reports.push_back(watched);
      frames.push_back(time().frameCount);
      if (askAgain) {
        // Cleared before asking again, so that one report leads to just one more request and not
        // an endless chain.
        askAgain = false;
        ask();
      }
    });
  }
};

class AdsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The service outlives each test, so its backend, counters and initialised state are reset on
    // both sides. The reset in TearDown() still finds the world in place, as members are destroyed
    // later.
    Ads::instance().reset();
    button = &world.createObject("Tombol").addComponent<VideoButton>();
  }
  void TearDown() override { Ads::instance().reset(); }
  // May be called before or after initialise(); the tests do both.
  void script(AdsScript s) { Ads::instance().setService(std::make_unique<ScriptedAds>(s)); }
  void frames(int n) {
    // The full name is needed, because the member function hides the helper it calls.
    hantu::test::frames(world, n, 1.0f / 60);
  }

  World world;
  VideoButton* button = nullptr;
};

TEST_F(AdsFixture, a_rewarded_video_reports_exactly_once_on_a_later_frame) {
  Ads::instance().initialise();
  world.step(1.0f / 60);
  // Noted after a step and just before asking, so the report can be placed exactly one frame
  // later.
  const uint64_t asked = world.time().frameCount;
  button->ask();
  EXPECT_TRUE(button->reports.empty()) << "never on the frame that asked";
  // Far more frames than the report needs, so that a second report would be caught too.
  frames(20);
  EXPECT_EQ(button->reports, std::vector<bool>{true});
  EXPECT_EQ(button->frames, std::vector<uint64_t>{asked + 1});
  EXPECT_EQ(Ads::instance().rewardedVideosShown(), 1);
  EXPECT_EQ(world.subsystem<AdsSystem>()->waiting(), 0u);
}

struct Scripted {
  const char* label;
  AdsScript script;
  bool available;
  bool report;
  int frameOfReport;  // after the asking frame
};

AdsScript makeScript(bool available, bool watch, int delay) {
  AdsScript s;
  s.rewardedAvailable = available;
  s.watchToEnd = watch;
  s.delayFrames = delay;
  return s;
}

// The rows differ in outcome and delay. In the last one no video is available, so the false report
// comes after one frame and the script's delay of 4 plays no part.
const Scripted kScripts[] = {
    {"watched", makeScript(true, true, 1), true, true, 1},
    {"skipped", makeScript(true, false, 1), true, false, 1},
    {"slow", makeScript(true, true, 4), true, true, 4},
    {"none_available", makeScript(false, true, 4), false, false, 1},
};

class ScriptedAdsTest : public AdsFixture, public ::testing::WithParamInterface<Scripted> {};

TEST_P(ScriptedAdsTest, reports_as_the_scenario_says) {
  script(GetParam().script);
  Ads::instance().initialise();
  EXPECT_EQ(Ads::instance().isRewardedVideoAvailable(), GetParam().available);
  const uint64_t asked = world.time().frameCount;
  button->ask();
  // Ten frames outlast the longest delay of 4 and leave room to notice a repeated report.
  frames(10);
  EXPECT_EQ(button->reports, std::vector<bool>{GetParam().report});
  EXPECT_EQ(button->frames, std::vector<uint64_t>{asked + GetParam().frameOfReport});
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ScriptedAdsTest, ::testing::ValuesIn(kScripts),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(AdsFixture, a_report_for_a_component_that_is_gone_is_dropped) {
  script(makeScript(true, true, 3));
  Ads::instance().initialise();
  std::vector<bool> reports;  // outside the component, so a late report would show here
  Ads::instance().showRewardedVideo(*button, [&reports](bool watched) { reports.push_back(watched); });
  frames(1);
  // One of the three frames of delay has passed, so the video is still waiting when its owner
  // goes. The ten frames that follow go well beyond the moment it would have reported.
  world.destroy(button->object());
  frames(10);
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(world.subsystem<AdsSystem>()->waiting(), 0u);
}

TEST_F(AdsFixture, before_initialising_nothing_is_available_and_a_video_reports_false) {
  LogCapture log;
  EXPECT_FALSE(Ads::instance().isRewardedVideoAvailable());
  button->ask();
  button->ask();
  Ads::instance().showInterstitial(world);
  frames(3);
  // Both requests get an answer although nothing was started, so a game waiting for its report is
  // not left hanging.
  EXPECT_EQ(button->reports, (std::vector<bool>{false, false}));
  EXPECT_EQ(Ads::instance().rewardedVideosShown(), 0);
  EXPECT_EQ(Ads::instance().interstitialsShown(), 0);
  // Two videos and an interstitial were asked for, yet the log gets a single warning and not one
  // for each call.
  EXPECT_EQ(log.count(LogKind::Warning), 1);
}

// Claims to have a video but leaves its outcome empty for good, which stands for a video still
// playing. This keeps a request waiting for as long as a test wants.
class CountingAds final : public AdsService {
 public:
  int initialised = 0;
  const char* name() const override { return "counting"; }
  void initialise() override { ++initialised; }
  bool rewardedVideoAvailable() const override { return true; }
  void showInterstitial(World&) override {}
  void startRewardedVideo(World&, uint64_t) override {}
  std::optional<bool> rewardedVideoOutcome(World&, uint64_t) override { return std::nullopt; }
};

TEST_F(AdsFixture, initialising_again_is_ignored_with_a_line) {
  auto counting = std::make_unique<CountingAds>();
  // The pointer is taken before ownership moves to Ads, and stays valid only until the backend is
  // replaced or reset.
  CountingAds* backend = counting.get();
  Ads::instance().setService(std::move(counting));
  LogCapture log;
  Ads::instance().initialise();
  Ads::instance().initialise();
  EXPECT_EQ(backend->initialised, 1);
  // The service counts both calls, even though the second did not reach the backend.
  EXPECT_EQ(Ads::instance().initialiseCalls(), 2);
  EXPECT_EQ(log.count(LogKind::Warning), 1);
}

TEST_F(AdsFixture, a_video_waiting_on_a_replaced_backend_reports_false) {
  Ads::instance().setService(std::make_unique<CountingAds>());
  Ads::instance().initialise();
  button->ask();
  frames(3);
  EXPECT_TRUE(button->reports.empty()) << "the backend never finishes";
  // The new backend would report true after a frame. The waiting request must not pass over to it,
  // but ends with false, since the backend that held it is gone.
  script(makeScript(true, true, 1));
  frames(1);
  EXPECT_EQ(button->reports, std::vector<bool>{false});
}

TEST_F(AdsFixture, a_report_may_ask_for_the_next_video) {
  Ads::instance().initialise();
  button->askAgain = true;
  button->ask();
  frames(5);
  ASSERT_EQ(button->reports.size(), 2u);
  // A request made from inside a report is not answered in the same round; it waits for the next
  // frame like one made from outside.
  EXPECT_EQ(button->frames[1], button->frames[0] + 1);
}

TEST_F(AdsFixture, a_world_that_ends_while_a_video_waits_is_forgotten) {
  Ads::instance().initialise();
  // A delay of 50 frames makes sure that the video is still waiting when the inner world is
  // destroyed at the end of its block.
  script(makeScript(true, true, 50));
  {
    World other;
    auto& b = other.createObject("B").addComponent<VideoButton>();
    b.ask();
    other.step(1.0f / 60);
  }
  button->ask();
  // 60 frames exceed the delay of 50. The remaining world gets its own single report, untouched by
  // the request that ended with the other world.
  frames(60);
  EXPECT_EQ(button->reports, std::vector<bool>{true});
}

struct ScriptJson {
  const char* label;
  const char* json;
  const char* error;  // empty: accepted
};

const ScriptJson kScriptJson[] = {
    {"empty", "{}", ""},
    {"all", R"({"rewardedAvailable": false, "watchToEnd": false, "delayFrames": 7})", ""},
    {"not_object", "[]", "is an object"},
    {"typo", R"({"watchToTheEnd": true})", "no key \"watchToTheEnd\""},
    {"bool_as_string", R"({"rewardedAvailable": "yes"})", "true or false"},
    {"zero_delay", R"({"delayFrames": 0})", "1 or more"},
    {"real_delay", R"({"delayFrames": 1.5})", "whole number"},
};

class AdsScriptJsonTest : public ::testing::TestWithParam<ScriptJson> {};

TEST_P(AdsScriptJsonTest, reads_or_names_the_bad_key) {
  auto json = nlohmann::json::parse(GetParam().json);
  // An empty error text marks a row that must be accepted; the others must throw.
  if (std::string(GetParam().error).empty()) {
    AdsScript s = AdsScript::fromJson(json);
    // The presence of "delayFrames" tells the full row from the empty one. Another accepted row
    // would have to match one of these two sets of values, or get a branch of its own.
    if (json.contains("delayFrames")) {
      EXPECT_EQ(s.delayFrames, 7);
      EXPECT_FALSE(s.rewardedAvailable);
      EXPECT_FALSE(s.watchToEnd);
    } else {
      // An empty object keeps the defaults: a video is available, is watched to the end, and
      // reports after one frame.
      EXPECT_TRUE(s.rewardedAvailable && s.watchToEnd && s.delayFrames == 1);
    }
    return;
  }
  try {
    AdsScript::fromJson(json);
    // Reached only when nothing was thrown. An exception of another type is not caught below and
    // fails the test as well.
    FAIL() << "accepted";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().error), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, AdsScriptJsonTest, ::testing::ValuesIn(kScriptJson),
                         [](const auto& info) { return std::string(info.param.label); });

// The windowed placeholder ---------------------------------------------------------------------

class PlaceholderFixture : public AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    // Screen is shared state too, and must be back at its default size before the interface is
    // built on it.
    Screen::resetToDefault();
    installInterface(world);
    // A rewarded video lasts 2 seconds and an interstitial 1. The frame counts in the tests below
    // are worked out from these lengths at 60 frames a second.
    auto service = std::make_unique<PlaceholderAds>(2.0f, 1.0f);
    placeholder = service.get();
    Ads::instance().setService(std::move(service));
    Ads::instance().initialise();
  }
  // Null while no ad is open, which is how the tests see that a panel has closed.
  SceneObject* panel() const { return world.findObject("Ad Placeholder"); }
  // Gives null when the panel, its "Skip" child or the button is absent, so a test asserts on it
  // before clicking.
  Button* skipButton() const {
    SceneObject* p = panel();
    Transform* t = p ? p->transform().find("Skip") : nullptr;
    return t ? t->object().getComponent<Button>() : nullptr;
  }
  PlaceholderAds* placeholder = nullptr;
};

TEST_F(PlaceholderFixture, a_video_watched_to_the_end_reports_true_even_while_paused) {
  // With game time stopped, the video can only finish if it is timed by real frame time.
  world.time().timeScale = 0;
  button->ask();
  frames(1);
  ASSERT_NE(panel(), nullptr);
  EXPECT_NE(panel()->getComponent<Canvas>(), nullptr);
  frames(60);  // one second of two
  EXPECT_TRUE(button->reports.empty());
  // After 61 frames, about 1.02 s, nothing may have been reported. Another 61 make 122 frames, or
  // 2.03 s, just past the end.
  frames(61);
  EXPECT_EQ(button->reports, std::vector<bool>{true});
  // The panel is gone one frame after the report.
  frames(1);
  EXPECT_EQ(panel(), nullptr);
}

TEST_F(PlaceholderFixture, skipping_reports_false_and_closes_the_panel) {
  button->ask();
  frames(10);
  ASSERT_NE(skipButton(), nullptr);
  skipButton()->click();
  // The click is picked up on the next step, which delivers the report; one more frame removes the
  // panel.
  frames(1);
  EXPECT_EQ(button->reports, std::vector<bool>{false});
  frames(1);
  EXPECT_EQ(panel(), nullptr);
}

TEST_F(PlaceholderFixture, the_panel_covers_the_game_interface) {
  SceneObject& gameCanvas = world.createObject("Canvas");
  // The high sort order makes the game's canvas a real rival, since the ad has to lie above it.
  gameCanvas.addComponent<Canvas>().sortOrder = 100;
  SceneObject& gameButton = world.createObject("Tombol", &gameCanvas.transform());
  gameButton.addComponent<RectTransform>().stretchToParent();
  gameButton.addComponent<Image>();
  Button& under = gameButton.addComponent<Button>();
  const Vec2 centre{Screen::width() / 2.0f, Screen::height() / 2.0f};
  auto* ui = world.subsystem<UiSystem>();
  // Shows first that the button can be hit at this point. Otherwise the check after the ad opens
  // would pass without proving anything.
  EXPECT_EQ(ui->hitTest(world, centre, Screen::size()).component, &under);
  button->ask();
  UiSystem::Hit hit = ui->hitTest(world, centre, Screen::size());
  // No frame has passed since asking, so the panel must cover the game at once. The point still
  // counts as interface, which shows that the panel takes the hit itself and does not merely
  // disable the button.
  EXPECT_TRUE(hit.overInterface);
  EXPECT_NE(hit.component, &under);
}

TEST_F(PlaceholderFixture, an_interstitial_closes_by_itself_and_reports_nothing) {
  Ads::instance().showInterstitial(world);
  EXPECT_EQ(Ads::instance().interstitialsShown(), 1);
  frames(2);
  ASSERT_NE(panel(), nullptr);
  // Together with the two frames above this makes 62, about 1.03 s, just beyond the interstitial's
  // one second.
  frames(60);
  EXPECT_EQ(panel(), nullptr);
  EXPECT_TRUE(button->reports.empty());
}

TEST_F(PlaceholderFixture, a_video_whose_component_is_gone_closes_its_panel) {
  button->ask();
  frames(5);
  world.destroy(button->object());
  // Only 7 of the video's 120 frames have passed, so the panel closes because its owner is gone
  // and not because time ran out.
  frames(2);
  EXPECT_EQ(panel(), nullptr);
}

}  // namespace
