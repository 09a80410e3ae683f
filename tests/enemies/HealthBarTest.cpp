// The floating bar and the record that links a target to it.
#include "game/GameFixture.h"
#include "enemies/NamaObject.h"
#include "enemies/SIstemInfoDarah.h"
#include "platform/audio/AudioClip.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace game;
using namespace game::test;
using nlohmann::json;

namespace {

// Checks how a NamaObject drives a SIstemInfoDarah bar that starts hidden. RandomNama() draws the
// name and keeps it, SetData() fills in the numbers and shows the bar, CheckData() refreshes it,
// and SetTimer() renews its time; the bar itself counts TimerSaatIni down and hides. The fixture
// draws the name before a test calls SetData(). The last test needs no scene and draws clips from
// a NamaSuara.
json barObject() {
  auto label = [](const std::string& n) {
    return json{{"name", n}, {"components", json::array({{{"type", "RectTransform"}}, {{"type", "Text"}}})}};
  };
  return {{"name", "Bar"},
          {"active", false},
          {"components",
           json::array({{{"type", "Canvas"}},
                        {{"type", "SIstemInfoDarah"},
                         {"TeksNama", "Bar/Nama"},
                         {"TeksDarah", "Bar/Darah"},
                         {"GambarDarah", "Bar/Isi"}}})},
          {"children",
           json::array({label("Nama"), label("Darah"),
                        {{"name", "Isi"}, {"components", json::array({{{"type", "RectTransform"}}, {{"type", "Image"}}})}}})}};
}

}  // namespace

class HealthBar : public GameFixture {
 protected:
  void SetUp() override {
    load(json::array({barObject(), {{"name", "Owner"}}}));
    // The link is a plain member, not a component, so it is filled by hand and is given its owner
    // with each call.
    owner = &object("Owner").addComponent<hantu::Component>();
    link.Nama = {"Budi"};
    link.InfoObject = object("Bar").getComponent<SIstemInfoDarah>();
    link.RandomNama(*owner);
  }
  SIstemInfoDarah& bar() { return *link.InfoObject; }
  std::string text(const std::string& path) { return object(path).getComponent<hantu::Text>()->text(); }
  float fill() { return object("Bar/Isi").getComponent<hantu::Image>()->fillAmount(); }

  hantu::Component* owner = nullptr;
  NamaObject link;
};

struct BarCase {
  int darah, max;
  const char* shown;
  float fill;
};

class BarTexts : public HealthBar, public ::testing::WithParamInterface<BarCase> {};

TEST_P(BarTexts, show_name_numbers_in_shortest_form_and_a_clamped_fill) {
  const BarCase& c = GetParam();
  link.SetData(c.darah, c.max, *owner);
  EXPECT_TRUE(object("Bar").activeSelf());
  EXPECT_EQ(text("Bar/Nama"), "Budi");
  EXPECT_EQ(text("Bar/Darah"), c.shown);
  EXPECT_FLOAT_EQ(fill(), c.fill);
  EXPECT_FLOAT_EQ(bar().DarahSaatIni, static_cast<float>(c.darah));
  EXPECT_FLOAT_EQ(bar().DarahMax, static_cast<float>(c.max));
}

// The fill is darah / max held within 0 and 1: -7 / 10 gives 0 and 150 / 100 gives 1, while the
// text keeps the raw numbers. A max of 0 gives an empty bar, not the result of dividing by 0.
INSTANTIATE_TEST_SUITE_P(Cases, BarTexts,
                         ::testing::Values(BarCase{80, 100, "80 / 100", 0.8f}, BarCase{-7, 10, "-7 / 10", 0.0f},
                                           BarCase{-20, 100, "-20 / 100", 0.0f}, BarCase{150, 100, "150 / 100", 1.0f},
                                           BarCase{0, 0, "0 / 0", 0.0f}));

TEST_F(HealthBar, hides_about_five_seconds_after_its_reset_even_when_refreshed_every_frame) {
  link.SetData(50, 100, *owner);
  EXPECT_FLOAT_EQ(bar().TimerSaatIni, 5) << "enabling the bar starts its time";
  auto refreshedFrames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      frames(1);
      if (link.barShown()) link.CheckData(*owner);  // the target's per-frame refresh
    }
  };
  refreshedFrames(299);  // 4.98 s
  EXPECT_TRUE(object("Bar").activeSelf());
  EXPECT_GT(bar().TimerSaatIni, 0);
  // 302 frames make 5.03 s. Refreshing in each frame until then has not put the hiding off.
  refreshedFrames(3);  // the timer crosses zero, then the next frame hides the bar
  EXPECT_FALSE(object("Bar").activeSelf());
  EXPECT_FLOAT_EQ(bar().TimerSaatIni, 5);
  refreshedFrames(60);
  EXPECT_FALSE(object("Bar").activeSelf()) << "the refresh only updates a shown bar";
}

TEST_F(HealthBar, check_data_on_a_shown_bar_keeps_its_time_but_set_timer_renews_it) {
  link.SetData(50, 100, *owner);
  seconds(4);
  link.SetData(40, 100, *owner);
  // Four of the 5 s are gone, and SetData() on a shown bar did not give them back.
  EXPECT_NEAR(bar().TimerSaatIni, 1, 0.05f);
  link.SetTimer(5, *owner);
  // 4.5 s is well past the 1 s that was left, so the bar still shows only because SetTimer()
  // renewed it; one more second passes the new 5 s.
  seconds(4.5f);
  EXPECT_TRUE(object("Bar").activeSelf());
  seconds(1);
  EXPECT_FALSE(object("Bar").activeSelf());
  link.SetData(30, 100, *owner);
  EXPECT_FLOAT_EQ(bar().TimerSaatIni, 5) << "a hidden bar shows again with a fresh 5 s";
  EXPECT_EQ(text("Bar/Darah"), "30 / 100");
}

TEST_F(HealthBar, a_name_list_of_one_always_gives_that_name_and_the_last_of_a_longer_list_can_be_drawn) {
  for (int i = 0; i < 20; ++i) EXPECT_EQ(link.RandomNama(*owner), "Budi");
  link.Nama = {"Budi", "Sari", "Tono"};
  std::set<std::string> drawn;
  // With an even draw, 200 tries practically cannot miss one of three names, so a gap here means
  // that the draw leaves out part of the list.
  for (int i = 0; i < 200; ++i) drawn.insert(link.RandomNama(*owner));
  EXPECT_EQ(drawn, (std::set<std::string>{"Budi", "Sari", "Tono"}));
  // EXPECT_EQ holds SaveNama by reference and compares after both arguments are evaluated, so it
  // sees the name this very draw stored.
  EXPECT_EQ(link.SaveNama, link.RandomNama(*owner)) << "the draw is kept";
}

TEST_F(HealthBar, an_empty_name_list_or_a_missing_bar_is_a_designer_error_not_a_crash) {
  NamaObject empty;
  EXPECT_EQ(empty.RandomNama(*owner), "");
  empty.SetData(10, 10, *owner);
  empty.SetTimer(5, *owner);
  EXPECT_TRUE(log.contains("field 'Object.Nama' has no names"));
  EXPECT_TRUE(log.contains("field 'Object.InfoObject' is none"));
  // The missing bar costs the display alone: SetData() still stores the health.
  EXPECT_EQ(empty.Darah, 10);
}

TEST(NamaSuaraTest, draws_every_clip_and_nothing_from_an_empty_list) {
  NamaSuara group;
  EXPECT_EQ(group.v_Random(), nullptr);
  group.Nama = {hantu::AudioClip::placeholder("a"), hantu::AudioClip::placeholder("b")};
  // Plain pointers are enough for the set, as group.Nama keeps both clips alive.
  std::set<hantu::AudioClip*> drawn;
  for (int i = 0; i < 100; ++i) drawn.insert(group.v_Random().get());
  EXPECT_EQ(drawn.size(), 2u);
}
