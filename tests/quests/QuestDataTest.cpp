/*
 * Checks the quest data without loading a scene: drawing targets and rewards from level tables,
 * fixed targets, and the report of broken rules from problems(). QuestLevel is static and shared
 * by the tests, so each one that changes it puts it back to 0.
 */
#include <set>

#include "QuestFixture.h"
#include "platform/core/Random.h"

using namespace game;
using namespace game::test;

namespace {

// Phase 0 draws from Target_Level and phase 1 always asks for 7, so GetTarget(0) and GetTarget(1)
// reach the two ways of choosing a target.
TavroQuest tableQuest(std::vector<int> targets, std::vector<int> rewards) {
  TavroQuest q;
  TavroQuest::PhaseMode random;
  random.isRandom = true;
  TavroQuest::PhaseMode fixed;
  fixed.Target = 7;
  q.Phase = {random, fixed};
  q.Target_Level = std::move(targets);
  q.Rewards = std::move(rewards);
  return q;
}

// With at most ten possible values, 400 draws practically never miss one. Comparing the whole set
// then catches a missing value as well as one out of range.
std::set<int> draws(const std::function<int()>& draw) {
  std::set<int> seen;
  for (int i = 0; i < 400; ++i) seen.insert(draw());
  return seen;
}

struct LevelCase {
  int level;
  std::vector<int> table;
  std::set<int> expected;
};

class QuestTables : public ::testing::TestWithParam<LevelCase> {
 protected:
  void SetUp() override {
    // A fixed seed gives the same draws on each run.
    hantu::Random::global().seed(7);
    TavroDevQuestSystem::QuestLevel = GetParam().level;
  }
  void TearDown() override { TavroDevQuestSystem::QuestLevel = 0; }
};

TEST_P(QuestTables, draw_from_entries_l_and_l_plus_1_with_the_upper_bound_excluded) {
  TavroQuest q = tableQuest(GetParam().table, GetParam().table);
  EXPECT_EQ(draws([&] { return q.GetTarget(0); }), GetParam().expected);
  EXPECT_EQ(draws([&] { return q.GetReward(); }), GetParam().expected);
}

// The table's entries are bounds, not a list of choices. At level 4 of the six-entry table the
// pair is 5 and 6, which leaves only 5; at level 9 of {10, 20} the last pair is used, giving 10 to
// 19.
INSTANTIATE_TEST_SUITE_P(
    Levels, QuestTables,
    ::testing::Values(LevelCase{0, {3, 6, 9}, {3, 4, 5}},         // 3 and 6 give 3, 4 or 5
                      LevelCase{1, {3, 6, 9}, {6, 7, 8}},         // level 1 uses entries 1 and 2
                      LevelCase{0, {50, 50}, {50}},               // equal bounds give the bound
                      LevelCase{4, {1, 2, 3, 4, 5, 6}, {5}},      // the last level of a six-entry table
                      LevelCase{5, {1, 2, 3, 4, 5, 6}, {5}},      // past the table: its last pair
                      LevelCase{9, {10, 20}, {10, 11, 12, 13, 14, 15, 16, 17, 18, 19}}));

TEST(TavroQuest, a_fixed_phase_gives_its_own_target_at_every_level) {
  TavroQuest q = tableQuest({1, 2}, {1, 2});
  // Level 3 lies past the two-entry table, which a fixed phase never consults.
  for (int level : {0, 3}) {
    TavroDevQuestSystem::QuestLevel = level;
    EXPECT_EQ(q.GetTarget(1), 7);
  }
  TavroDevQuestSystem::QuestLevel = 0;
}

TEST(TavroQuest, a_level_past_the_table_is_logged_once_and_an_empty_table_gives_zero) {
  hantu::LogCapture log;
  // Level 3 has no pair here, so the last one is used: 4 and 4, which gives 4 on each draw and
  // makes the result exact.
  TavroQuest q = tableQuest({}, {2, 4, 4});
  TavroDevQuestSystem::QuestLevel = 3;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(q.GetReward(), 4);
  // Three draws leave one line, so a quest that is asked often does not flood the log.
  EXPECT_EQ(linesWith(log, "Rewards has no pair for quest level 3"), 1u);
  EXPECT_EQ(q.GetTarget(0), 0);
  EXPECT_EQ(q.GetTarget(0), 0);
  EXPECT_EQ(linesWith(log, "'Target_Level' is empty"), 1u);
  EXPECT_EQ(q.GetTarget(5), 0) << "a phase that does not exist";
  TavroDevQuestSystem::QuestLevel = 0;
}

// The reported text is only a fragment looked for in the message, so the wording around it may
// change.
struct ProblemCase {
  const char* what;
  std::function<void(TavroQuest&)> breakIt;
  const char* reported;
};

TEST(TavroQuest, problems_name_each_broken_rule_of_the_data) {
  // A small quest that keeps the rules: an offer page, a talk phase with a page, an end phase with
  // thanks, and two rewards. Each case starts from a fresh one.
  auto sound = [] {
    TavroQuest q;
    q.PercakapanAwal.Dialog_Awal = {"Halo"};
    TavroQuest::PhaseMode talk;
    talk.isTalk = true;
    talk.QuestGive.Dialog_Awal = {"Oh, kamu."};
    TavroQuest::PhaseMode end;
    end.isTalk = end.isEnd = true;
    end.QuestGive.Dialog_TerimaKasih = {"Terima kasih!"};
    q.Phase = {talk, end};
    q.Rewards = {10, 20};
    return q;
  };
  EXPECT_TRUE(sound().problems().empty());
  const std::vector<ProblemCase> cases = {
      {"no phase", [](TavroQuest& q) { q.Phase.clear(); }, "'Phase' has no entry"},
      {"no offer page", [](TavroQuest& q) { q.PercakapanAwal.Dialog_Awal.clear(); }, "Dialog_Awal' has no page"},
      {"talk phase last", [](TavroQuest& q) { q.Phase.pop_back(); }, "'Phase[0]' is a talk phase without isEnd but the last"},
      {"no thank-you page", [](TavroQuest& q) { q.Phase[1].QuestGive.Dialog_TerimaKasih.clear(); },
       "Phase[1].QuestGive.Dialog_TerimaKasih' has no page"},
      {"no talk page", [](TavroQuest& q) { q.Phase[0].QuestGive.Dialog_Awal.clear(); },
       "Phase[0].QuestGive.Dialog_Awal' has no page"},
      {"one reward entry", [](TavroQuest& q) { q.Rewards = {5}; }, "'Rewards' needs at least two"},
      {"a random phase without levels", [](TavroQuest& q) { q.Phase[0].isRandom = true; }, "'Target_Level' needs"},
      {"a pair running down", [](TavroQuest& q) { q.Rewards = {10, 30, 20}; }, "entries 1 and 2 run downwards"},
  };
  for (const ProblemCase& c : cases) {
    TavroQuest q = sound();
    c.breakIt(q);
    std::vector<std::string> found = q.problems();
    // Exactly one problem per case shows that breaking one rule does not set off another. The
    // assertion also guards the found[0] below.
    ASSERT_EQ(found.size(), 1u) << c.what;
    EXPECT_NE(found[0].find(c.reported), std::string::npos) << c.what << ": " << found[0];
  }
}

}  // namespace
