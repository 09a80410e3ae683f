/*
 * Plays quest conversations through the loaded scene: talkTo opens the panel for a character,
 * next() or the space key turns pages, and TombolKonfirm answers an offer. The panel keeps the
 * pages and the page index, while qs() keeps the active quest and its phase. Talking and reported
 * events both move the phase on, so the order of these calls decides which pages a character
 * shows.
 */
#include "QuestFixture.h"
#include "quests/TavroQuestMessage.h"

using namespace game;
using namespace game::test;

namespace {

// Pak RT asks for one bocil chased off, then a word with Nenek, then thanks the player.
json errandQuest() {
  // targetQuest supplies phase 0, the chase. The two phases appended here become 1 and 2, the
  // numbers the tests compare with QuestPhase.
  json q = targetQuest("PakRT", 1);
  q["Phase"].push_back({{"isTalk", true}, {"Deskripsi", "Temui Nenek"},
                        {"QuestGive", {{"NamaGiver", "Nenek"}, {"Dialog_Awal", {"Cucuku sudah pulang?", "Syukurlah."}}}}});
  q["Phase"].push_back({{"isTalk", true}, {"isEnd", true}, {"Deskripsi", "Kembali ke Pak RT"},
                        {"QuestGive", {{"NamaGiver", "PakRT"}, {"Dialog_TerimaKasih", {"Terima kasih!", "Ini upahmu."}}}}});
  return q;
}

json sariQuest() {
  json q = targetQuest("BuSari", 2);
  // Only Bu Sari gets her own introduction; Pak RT's quest leaves it out, and he answers "Aku
  // PakRT." instead.
  q["PercakapanAwal"]["DialogPerkenalan"] = "Aku Bu Sari, penjual jamu.";
  return q;
}

class QuestDialogue : public QuestFixture {
 protected:
  void SetUp() override {
    // The files are written first because the givers in the scene refer to them. Pak RT and Nenek
    // share one quest file, which lets her play her part in his errand.
    writeQuest("Suruhan", errandQuest());
    writeQuest("Jamu", sariQuest());
    loadQuests(json::array({giver("PakRT", {"data/quests/Suruhan.json"}), giver("Nenek", {"data/quests/Suruhan.json"}),
                            giver("BuSari", {"data/quests/Jamu.json"})}));
  }
  std::string page() { return text("QuestCanvas/Dialog/Panel/Bicara/Teks"); }
  bool panelShown() { return panel().object().activeInHierarchy(); }
  void space() {
    // The tap is seen by the frame that follows, so the two belong together.
    input().tapKey(hantu::Key::Space);
    frames(1);
  }
  void report(const std::string& id) { object("Quest").getComponent<TavroQuestMessage>()->SendPesan(id); }
};

TEST_F(QuestDialogue, an_offer_pages_through_three_pages_then_holds_the_choice) {
  talkTo("PakRT");
  ASSERT_TRUE(panelShown());
  EXPECT_TRUE(panel().IsAwal);
  EXPECT_EQ(text("QuestCanvas/Dialog/Panel/Bicara/Nama"), "Warga");
  EXPECT_EQ(page(), "Halo.");
  next();
  EXPECT_EQ(page(), "Ada bocil nakal.");
  space();
  EXPECT_EQ(page(), "Tolong usir mereka.");
  next();
  EXPECT_FALSE(shown("QuestCanvas/Dialog/Panel/Bicara"));
  EXPECT_TRUE(shown("QuestCanvas/Dialog/Panel/Pilih"));
  EXPECT_EQ(text("QuestCanvas/Dialog/Panel/Pilih/Teks"), "Usir 1 bocil?");
  // Neither the button nor the key gets past the choice; only TombolKonfirm closes it.
  next();
  space();
  EXPECT_TRUE(shown("QuestCanvas/Dialog/Panel/Pilih")) << "the choice stays until answered";
  EXPECT_TRUE(panelShown());
  panel().TombolKonfirm(true);
  EXPECT_FALSE(panelShown());
  EXPECT_EQ(qs().QuestAktif, quest("Suruhan"));
  EXPECT_EQ(qs().QuestTarget, 1);
}

TEST_F(QuestDialogue, answering_no_starts_nothing_and_the_offer_comes_again) {
  talkTo("PakRT");
  // Two presses turn the three pages and the third brings up the choice.
  for (int i = 0; i < 3; ++i) next();
  panel().TombolKonfirm(false);
  EXPECT_FALSE(panelShown());
  EXPECT_EQ(qs().QuestAktif, nullptr);
  talkTo("PakRT");
  EXPECT_TRUE(panel().IsAwal);
  EXPECT_EQ(page(), "Halo.") << "shown anew, the panel opens on page 0";
  EXPECT_TRUE(shown("QuestCanvas/Dialog/Panel/Bicara"));
}

TEST_F(QuestDialogue, during_a_target_phase_the_giver_reminds_and_others_introduce_themselves) {
  accept("PakRT");
  // Cleared so that the positions checked below count from this conversation.
  log.clear();
  talkTo("PakRT");
  EXPECT_EQ(page(), "Bocilnya masih ada!");
  EXPECT_FALSE(panel().IsAwal);
  ASSERT_GE(log.lines().size(), 3u);
  EXPECT_EQ(log.lines()[0].text, "Giver Sama");
  EXPECT_EQ(log.lines()[2].text, "PakRT");
  next();
  EXPECT_FALSE(panelShown()) << "a one-page reminder closes at the first press";
  talkTo("BuSari");
  EXPECT_EQ(page(), "Aku Bu Sari, penjual jamu.");
  EXPECT_TRUE(log.contains("Giver berbeda"));
  EXPECT_EQ(qs().QuestAktif, quest("Suruhan")) << "talking to others changes no quest";
}

TEST_F(QuestDialogue, a_talk_phase_advances_when_the_named_character_opens_the_conversation) {
  accept("PakRT");
  // The target is 1, so a single report completes phase 0.
  report("Bocil");
  ASSERT_EQ(qs().QuestPhase, 1);
  talkTo("PakRT");
  EXPECT_EQ(page(), "Aku PakRT.") << "the talk phase names Nenek, so Pak RT only introduces himself";
  EXPECT_EQ(qs().QuestPhase, 1);
  next();
  talkTo("Nenek");
  EXPECT_EQ(qs().QuestPhase, 2) << "advanced on opening, before any page is turned";
  // Nenek's own pages are shown although the quest has already moved on, while the description on
  // the canvas belongs to the new phase.
  EXPECT_EQ(page(), "Cucuku sudah pulang?");
  EXPECT_EQ(text("QuestCanvas/Panel/Deskripsi"), "Kembali ke Pak RT");
  next();
  next();
  EXPECT_FALSE(panelShown());
}

TEST_F(QuestDialogue, the_thank_you_pages_pay_the_reward_once_and_clear_the_quest) {
  int thanked = 0;
  quest("Suruhan")->PercakapanAwal.OnTerimakasih.addListener([&] { ++thanked; });
  // A starting sum other than zero shows that the reward is added and not written over it: 5 + 50
  // = 55.
  store->setInt("duit", 5);
  accept("PakRT");
  report("Bocil");
  talkTo("Nenek");
  next();
  next();
  talkTo("PakRT");
  EXPECT_TRUE(panel().IsSelesai);
  EXPECT_EQ(page(), "Terima kasih!");
  next();
  EXPECT_EQ(store->getInt("duit"), 5) << "nothing is paid before the last page";
  next();
  EXPECT_EQ(store->getInt("duit"), 55);
  EXPECT_EQ(hub().DataScore, 500);
  EXPECT_EQ(thanked, 1);
  EXPECT_FALSE(panelShown());
  EXPECT_EQ(qs().QuestAktif, nullptr);
  EXPECT_FALSE(panel().IsSelesai);
  EXPECT_FALSE(panel().IsAwal);
  // No quest is active any more, so there is nothing left to claim.
  qs().ClaimHadiah();
  EXPECT_EQ(store->getInt("duit"), 55) << "a claim after the thank-you pays nothing more";
}

TEST_F(QuestDialogue, thank_you_pages_ended_with_space_take_the_quest_display_away) {
  accept("PakRT");
  qs().CheckCanvasQuest();  // as the yes button's hook does
  report("Bocil");
  talkTo("Nenek");
  next();
  next();
  talkTo("PakRT");
  space();
  EXPECT_TRUE(object("QuestCanvas/Panel").activeSelf()) << "the quest is still on until the last page";
  space();
  EXPECT_EQ(qs().QuestAktif, nullptr);
  EXPECT_FALSE(object("QuestCanvas/Panel").activeSelf());
}

TEST_F(QuestDialogue, talking_again_while_the_panel_is_shown_keeps_the_page_index) {
  talkTo("PakRT");
  next();
  talkTo("BuSari");
  // Index and visible text stay as Pak RT left them, while the list of pages already belongs to Bu
  // Sari.
  EXPECT_EQ(panel().IDPercakapan, 1);
  EXPECT_EQ(page(), "Ada bocil nakal.") << "the page on screen is not redrawn";
  EXPECT_EQ(panel().TmpTulisan.front(), "Halo.") << "Bu Sari's offer replaced the pages";
}

TEST_F(QuestDialogue, space_does_nothing_while_the_panel_is_hidden) {
  talkTo("PakRT");
  for (int i = 0; i < 3; ++i) next();
  panel().TombolKonfirm(false);
  space();
  EXPECT_EQ(qs().QuestAktif, nullptr);
  EXPECT_FALSE(panelShown());
  // Still the index of the last of three pages. Closing does not reset it, and a key press that
  // got through would have changed it.
  EXPECT_EQ(panel().IDPercakapan, 2);
}

TEST_F(QuestDialogue, a_talk_phase_left_last_by_the_data_stops_the_quest_without_a_crash) {
  json q = targetQuest("PakRT", 1);
  // Replaces the phase list with a single talk phase that lacks isEnd, so there is no phase to
  // advance to.
  q["Phase"] = {{{"isTalk", true}, {"QuestGive", {{"NamaGiver", "Nenek"}, {"Dialog_Awal", {"Eh?"}}}}}};
  writeQuest("Rusak", q);
  qs().QuestAktif = quest("Rusak");
  qs().GantiQuest();
  qs().GiverQuest(quest("Rusak"), "Nenek");
  // The phase stays at 0 instead of running past the end of the list, and Nenek's page is still
  // handed to the panel.
  EXPECT_EQ(qs().QuestPhase, 0);
  EXPECT_EQ(panel().TmpTulisan, std::vector<std::string>{"Eh?"});
  EXPECT_TRUE(log.contains("is a talk phase without isEnd but the last phase"));
}

}  // namespace
