/*
 * Checks how an active quest counts reports, moves through its phases, pays out and raises the
 * quest level, and how its panel slides. Tests put a quest straight into the quest system, send
 * target ids through the TavroQuestMessage component, and read the system's fields and the labels
 * and objects on the canvas. A claim ends the cycle by clearing the active quest, after which
 * another can start. The quest level is static, so it belongs to the class and not to one scene.
 */
#include "QuestFixture.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "quests/TavroQuestMessage.h"

using namespace game;
using namespace game::test;

namespace {

class QuestProgress : public QuestFixture {
 protected:
  // Dua asks for three Bocil and then two Kunci, while Satu finishes after a single Bocil. The
  // files are written before the scene that names one of them is loaded.
  void SetUp() override {
    json twoPhases = targetQuest();
    twoPhases["Phase"].push_back({{"TargetID", "Kunci"}, {"Target", 2}, {"Deskripsi", "Cari kunci"}});
    writeQuest("Dua", twoPhases);
    writeQuest("Satu", targetQuest("PakRT", 1));
    loadQuests(json::array({giver("PakRT", {"data/quests/Dua.json"})}));
  }
  // Skips the giver and the dialogue. QuestAktif must be set before GantiQuest, which sets up
  // whatever quest it finds there.
  void start(const std::string& name) {
    qs().QuestAktif = quest(name);
    qs().GantiQuest();
  }
  // Uses the message component on the same object as the quest system, the route a game event
  // would take.
  void report(const std::string& id, int times = 1) {
    for (int i = 0; i < times; ++i) object("Quest").getComponent<TavroQuestMessage>()->SendPesan(id);
  }
  float panelX() { return object("QuestCanvas/Panel").getComponent<hantu::RectTransform>()->anchoredPosition().x; }
};

TEST_F(QuestProgress, accepting_shows_phase_zero_and_the_reward_drawn_once) {
  start("Dua");
  EXPECT_EQ(qs().QuestPhase, 0);
  EXPECT_EQ(qs().QuestTarget, 3);
  EXPECT_EQ(qs().QuestRewards, 50);
  EXPECT_EQ(text("QuestCanvas/Panel/Deskripsi"), "Usir bocil");
  EXPECT_EQ(text("QuestCanvas/Panel/Reward"), "50 Koin");
  EXPECT_TRUE(shown("QuestCanvas/Panel/BarQuest"));
  // Claim2 is left out here because it behaves differently from the other two, as the check after
  // the frame shows.
  for (const char* c : {"Claim0", "Claim1"}) EXPECT_FALSE(shown(std::string("QuestCanvas/Panel/") + c));
  frames(1);
  EXPECT_EQ(text("QuestCanvas/Panel/Target"), "Target : 0/3");
  EXPECT_TRUE(shown("QuestCanvas/Panel/Claim2")) << "entry 2 follows an active quest every frame";
}

TEST_F(QuestProgress, reports_that_do_not_apply_change_nothing) {
  report("Bocil");
  EXPECT_EQ(qs().QuestValue, 0) << "no quest active";
  start("Dua");
  report("Kunci");
  report("bocil");
  EXPECT_EQ(qs().QuestValue, 0) << "another id, and ids are case-sensitive";
  // A matching id at the end proves that the reports above were ignored for their ids and not
  // because reporting failed altogether.
  report("Bocil");
  EXPECT_EQ(qs().QuestValue, 1);
}

// Three Bocil reports fill 3 of 3, so the phase becomes 1 and the count 0. Two Kunci reports then
// fill 2 of 2, and with no phase left the quest is finished.
TEST_F(QuestProgress, reaching_a_target_makes_the_next_phase_current_then_finishes) {
  start("Dua");
  report("Bocil", 3);
  EXPECT_EQ(qs().QuestPhase, 1);
  EXPECT_EQ(qs().QuestValue, 0) << "the count restarts in the new phase";
  EXPECT_EQ(qs().QuestTarget, 2);
  EXPECT_TRUE(shown("QuestCanvas/Panel/Notif"));
  EXPECT_EQ(text("QuestCanvas/Panel/Deskripsi"), "Cari kunci");
  report("Kunci", 2);
  EXPECT_TRUE(qs().IsSelesai);
  EXPECT_FALSE(shown("QuestCanvas/Panel/Notif"));
  EXPECT_FALSE(shown("QuestCanvas/Panel/BarQuest"));
  for (const char* c : {"Claim0", "Claim1", "Claim2"}) EXPECT_TRUE(shown(std::string("QuestCanvas/Panel/") + c));
  // The count stays at 2 after finishing instead of restarting, so a report that still counted
  // would show as 3.
  report("Kunci");
  EXPECT_EQ(qs().QuestValue, 2) << "a finished quest ignores reports";
}

TEST_F(QuestProgress, a_target_of_zero_or_one_completes_at_the_first_report) {
  for (int target : {0, 1}) {
    // Each target gets its own file name, so the second pass cannot receive the first quest from
    // the asset cache.
    writeQuest("Kecil" + std::to_string(target), targetQuest("PakRT", target));
    start("Kecil" + std::to_string(target));
    report("Bocil");
    EXPECT_TRUE(qs().IsSelesai) << "target " << target;
    // Claiming clears the finished quest before the next target starts.
    qs().ClaimHadiah();
  }
}

TEST_F(QuestProgress, a_report_during_a_talk_phase_counts_but_never_advances) {
  json q = targetQuest();
  // Both phases wait for Bocil, so a wrong advance would be visible: the first report would lead
  // to phase 1 and the second would complete its target of 1.
  q["Phase"] = {{{"isTalk", true}, {"TargetID", "Bocil"}, {"QuestGive", {{"NamaGiver", "Nenek"}, {"Dialog_Awal", {"Hm?"}}}}},
                {{"TargetID", "Bocil"}, {"Target", 1}}};
  writeQuest("Bicara", q);
  start("Bicara");
  EXPECT_FALSE(shown("QuestCanvas/Panel/BarQuest")) << "no progress bar in a talk phase";
  report("Bocil", 2);
  EXPECT_EQ(qs().QuestValue, 2);
  EXPECT_EQ(qs().QuestPhase, 0);
}

// The reward of 50 takes the coins from 20 to 70 and adds 50 * 10 = 500 to the score.
TEST_F(QuestProgress, a_claim_pays_coins_and_ten_times_in_score_once_and_closes_the_panel) {
  store->setInt("duit", 20);
  start("Satu");
  qs().BtnBukaMenuQuest();
  // Stops in the middle of the opening slide, which needs about half a second, so the claim has a
  // running movement to cancel.
  seconds(0.2f);
  report("Bocil");
  qs().ClaimHadiah();
  EXPECT_EQ(store->getInt("duit"), 70);
  EXPECT_EQ(hub().DataScore, 500);
  EXPECT_FLOAT_EQ(panelX(), 300) << "the panel jumps closed";
  EXPECT_FALSE(qs().IsKebuka);
  EXPECT_EQ(qs().QuestAktif, nullptr);
  // Gives a slide that survived the claim time to pull the panel away from 300 again.
  frames(30);
  EXPECT_FLOAT_EQ(panelX(), 300) << "the opening slide does not carry on after the claim";
  EXPECT_FALSE(shown("QuestCanvas/Panel/Claim2"));
  EXPECT_TRUE(shown("QuestCanvas/Panel/Claim0")) << "the other claim objects wait for the next quest";
  qs().ClaimHadiah();
  EXPECT_EQ(store->getInt("duit"), 70) << "a second press pays nothing";
  EXPECT_EQ(hub().DataScore, 500);
}

// The table is {2, 3} and the claim count restarts at each level. Level 1 comes at claim 2 and
// level 2 at claim 5; a running total would have reached level 2 at claim 3.
TEST_F(QuestProgress, the_level_rises_after_two_claims_then_after_three_more_then_stops_at_the_table_end) {
  auto claim = [&] {
    start("Satu");
    report("Bocil");
    qs().ClaimHadiah();
  };
  claim();
  EXPECT_EQ(TavroDevQuestSystem::QuestLevel, 0);
  claim();
  EXPECT_EQ(TavroDevQuestSystem::QuestLevel, 1);
  for (int i = 0; i < 2; ++i) claim();
  EXPECT_EQ(TavroDevQuestSystem::QuestLevel, 1);
  claim();
  EXPECT_EQ(TavroDevQuestSystem::QuestLevel, 2);
  // Five more claims exceed both table entries, yet the missing entry is logged once and not at
  // each claim.
  for (int i = 0; i < 5; ++i) claim();
  EXPECT_EQ(TavroDevQuestSystem::QuestLevel, 2) << "QuestLevelUp has no entry 2";
  EXPECT_EQ(linesWith(log, "QuestLevelUp has no entry for quest level 2"), 1u);
}

// The panel travels between 300 (closed) and -300 (open). Both curves pass beyond -300, at the end
// of opening and at the start of closing, so the same comparison serves both. Each slide is over
// by 0.55 seconds.
TEST_F(QuestProgress, the_panel_button_opens_with_out_back_and_a_second_press_closes_with_in_back) {
  qs().BtnBukaMenuQuest();
  EXPECT_TRUE(qs().IsKebuka);
  seconds(0.4f);
  EXPECT_LT(panelX(), -300) << "out-back overshoots before it settles";
  seconds(0.15f);
  EXPECT_FLOAT_EQ(panelX(), -300);
  qs().BtnBukaMenuQuest();
  EXPECT_FALSE(qs().IsKebuka);
  seconds(0.1f);
  EXPECT_LT(panelX(), -300) << "in-back first pulls away from where it goes";
  seconds(0.45f);
  EXPECT_FLOAT_EQ(panelX(), 300);
}

TEST_F(QuestProgress, the_quest_display_is_shown_exactly_while_a_quest_is_active) {
  // The scene builds this panel active, so finding it hidden means that something switched it off.
  qs().CheckCanvasQuest();
  EXPECT_FALSE(shown("QuestCanvas/Panel"));
  start("Satu");
  qs().CheckCanvasQuest();
  EXPECT_TRUE(shown("QuestCanvas/Panel"));
}

TEST_F(QuestProgress, a_quest_without_phases_does_not_start) {
  json q = targetQuest();
  q["Phase"] = json::array();
  writeQuest("Kosong", q);
  // start stores the quest itself, so the null afterwards shows that GantiQuest dropped it again.
  start("Kosong");
  EXPECT_EQ(qs().QuestAktif, nullptr);
  EXPECT_TRUE(log.contains("has no phase; the quest does not start"));
}

TEST_F(QuestProgress, the_phase_icon_falls_back_to_the_default_target_icon) {
  auto picture = std::make_shared<hantu::Texture>(1, 1, std::vector<uint8_t>{1, 2, 3, 4});
  // Set before the quest starts, because the phase's icon is chosen then. The quest file names no
  // icon, and the check compares texture pointers, so the pixel values do not matter.
  qs().D_Target_Icon = picture;
  start("Satu");
  EXPECT_EQ(object("QuestCanvas/Panel/IkonTarget").getComponent<hantu::Image>()->picture, picture);
}

}  // namespace
