/*
 * Checks the hub's coin and score counters and the skill cooldown slots on the scene that the
 * fixture loads. The coin tests fill the store before load(), because the hub takes its first
 * value from there at start. Several cooldown tests write a counter directly and then step single
 * frames, so their expected values depend on the frame length of 1/60 second.
 */
#include "GameFixture.h"
#include "game/TavroDevSistemCooldown.h"
#include "game/TombolSkill.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

using namespace game;
using namespace game::test;
using hantu::Text;
using hantu::Vec3;

namespace {
std::string textAt(hantu::World& world, const std::string& path) {
  return world.findByPath(path)->getComponent<Text>()->text();
}
}  // namespace

class Hub : public GameFixture {};

TEST_F(Hub, loads_the_stored_coins_and_shows_both_counters) {
  store->setInt("duit", 500);
  load();
  EXPECT_EQ(hub().DataDuit, 500);
  EXPECT_EQ(textAt(world, "Canvas/Coins"), "500");
  EXPECT_EQ(textAt(world, "Canvas/Score"), "0");
  EXPECT_TRUE(log.contains("False")) << "the new-game flag goes to the developer log";
}

TEST_F(Hub, coins_are_written_after_every_change_including_negative_ones) {
  store->setInt("duit", 100);
  load();
  hub().Info_TambahKoin(25);
  EXPECT_EQ(store->getInt("duit"), 125);
  hub().Info_TambahKoin(-40);
  EXPECT_EQ(store->getInt("duit"), 85);
  EXPECT_EQ(textAt(world, "Canvas/Coins"), "85");
}

TEST_F(Hub, a_coin_change_keeps_what_a_shop_wrote_meanwhile) {
  store->setInt("duit", 100);
  load();
  // A free-coin reward writes the store directly while the hub runs.
  store->setInt("duit", store->getInt("duit") + 50);
  // The store goes from 100 to 150 to 160. Adding to the hub's own 100 instead would give 110 and
  // overwrite the reward.
  hub().Info_TambahKoin(10);
  EXPECT_EQ(store->getInt("duit"), 160) << "the reward is not lost";
  EXPECT_EQ(hub().DataDuit, 160);
}

TEST_F(Hub, score_adds_to_the_run_and_the_process_total_but_is_never_stored) {
  load();
  hub().Info_TambahScore(30);
  hub().Info_TambahScore(12);
  EXPECT_EQ(hub().DataScore, 42);
  // The static total equals this run's score only because it starts from zero in this test.
  EXPECT_EQ(GameSystem::SaveScore, 42);
  EXPECT_EQ(textAt(world, "Canvas/Score"), "42");
  EXPECT_FALSE(store->hasKey("score"));
}

TEST_F(Hub, every_change_pulses_the_bar_again_from_scale_two) {
  load();
  hantu::Transform& bar = object("Canvas/CoinBar").transform();
  hub().Info_TambahKoin(1);
  EXPECT_EQ(bar.localScale(), Vec3(2, 2, 2));
  seconds(0.2f);
  float midway = bar.localScale().x;
  EXPECT_LT(midway, 2.0f);
  hub().Info_TambahKoin(1);
  EXPECT_EQ(bar.localScale(), Vec3(2, 2, 2));
  frames(1);
  // The first pulse alone would have brought the bar to `midway` or below by now.
  EXPECT_GT(bar.localScale().x, midway) << "the newest pulse wins over the older one";
  seconds(0.5f);
  EXPECT_NEAR(bar.localScale().x, 1.0f, 1e-4);
}

class Cooldown : public GameFixture {
 protected:
  TavroDevSistemCooldown& cd() { return *TavroDevSistemCooldown::instance; }
  TombolSkill& button(int slot) { return *cd().Skill[slot]; }
};

TEST_F(Cooldown, counters_exist_for_every_button_from_the_start) {
  load();
  EXPECT_EQ(cd().SkillCDSaatIni.size(), 3u);
  EXPECT_FLOAT_EQ(cd().MaxSkillCooldown[0], 2.5f) << "the roster set-up copies the chosen character's cooldowns";
}

TEST_F(Cooldown, label_rounds_half_to_even_and_the_button_is_not_pressable_while_cooling) {
  load();
  struct Case {
    float left;
    const char* shown;
  };
  // The extra 1/60 is what the one frame takes off, so the label rounds 2.5, 3.5 and 0.4; the two
  // halves go to the even numbers 2 and 4.
  for (Case c : {Case{2.5f + 1.0f / 60.0f, "2"}, Case{3.5f + 1.0f / 60.0f, "4"}, Case{0.4f + 1.0f / 60.0f, "0"}}) {
    cd().SkillCDSaatIni[0] = c.left;
    frames(1);
    EXPECT_EQ(button(0).Teks->text(), c.shown) << c.left;
    EXPECT_FALSE(button(0).Tombol->interactable());
    EXPECT_TRUE(button(0).Teks->enabled());
  }
}

TEST_F(Cooldown, a_slot_is_ready_the_frame_after_its_count_crosses_zero) {
  load();
  cd().SetCDTombol(1);
  EXPECT_FLOAT_EQ(cd().SkillCDSaatIni[1], 4.0f);
  // 0.01 is less than a frame's 1/60, so the first frame carries the count to about -0.007 and the
  // second finds the slot ready.
  cd().SkillCDSaatIni[1] = 0.01f;
  frames(1);
  EXPECT_FALSE(button(1).Tombol->interactable()) << "the crossing frame still shows the count";
  EXPECT_EQ(button(1).Teks->text(), "0");
  frames(1);
  EXPECT_TRUE(button(1).Tombol->interactable());
  EXPECT_FALSE(button(1).Teks->enabled());
}

TEST_F(Cooldown, time_scale_zero_freezes_the_count) {
  load();
  cd().SetCDTombol(0);
  world.time().timeScale = 0;
  // Five seconds is twice the 2.5 second cooldown, so a running count would have ended.
  seconds(5);
  EXPECT_FLOAT_EQ(cd().SkillCDSaatIni[0], 2.5f);
}

TEST_F(Cooldown, an_index_outside_the_arrays_is_a_designer_error_not_a_crash) {
  load();
  // Three buttons give entries 0 to 2, so 7 is well outside.
  cd().SetCDTombol(7);
  EXPECT_TRUE(log.contains("SkillCDSaatIni' has no entry 7"));
}
