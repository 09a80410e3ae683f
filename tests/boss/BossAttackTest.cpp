// The boss's attacks: the cooldown, the weighted choice by range class and phase, and the
// built-in sequences started by number.
#include <cmath>
#include <deque>

#include "BossFixture.h"
#include "platform/anim/Animator.h"

using namespace game;
using namespace game::test;
using hantu::Vec3;
using nlohmann::json;
using State = En_Musuh_Movement::State;

namespace {

// Runs a boss frame by frame through the fixture and checks when it attacks, which attack it draws
// and how each numbered sequence unfolds. The BossAttacks tests load a boss from defaults plus
// overrides, then count raised item events through listeners. The AttackSequences tests skip the
// choice: they call v_CustomAttack with an id and watch the state until it leaves Custom and
// Attack. Both depend on the order load, hook or start, then advance frames.
json customAttack(int id) { return json::array({{{"target", "Boss"}, {"call", "v_CustomAttack"}, {"arg", id}}}); }

json slot(const std::string& key, const json& items) { return {{"AttackKey", key}, {"_RandomAttack", items}}; }

json item(const json& hook, float weight) { return {{"item", hook}, {"weight", weight}}; }

// One phase list with a Far slot that starts the far attack; more phases when asked.
json oneFarAttack() {
  // Raising the item calls v_CustomAttack(-3), the sequence that plays Attack_Far for about 1.47
  // s.
  return json::array({{{"Nama", "Awal"}, {"_attacklist", json::array({slot("Far", json::array({item(customAttack(-3), 1)}))})}}});
}

// Both states count as one attack, since a sequence begins in Custom and moves on to Attack while
// it is still running.
bool attacking(const En_Musuh_Movement& b) { return b.state == State::Custom || b.state == State::Attack; }

}  // namespace

class BossAttacks : public BossFixture {
 protected:
  // A boss that is awake and may attack, with the player far away.
  void awake(const json& behaviour) {
    json b = {{"stateRange", "Far"}, {"ATK_CanFar", true}, {"TimeAttack", 2}, {"en_Attack", oneFarAttack()},
              {"En_spd_chase", 0}};
    // A key in `behaviour` replaces the default value whole, so passing en_Attack drops the far
    // attack list altogether. awake({}) hands over a null json, which iterates as empty and leaves
    // the defaults as they are.
    for (auto it = behaviour.begin(); it != behaviour.end(); ++it) b[it.key()] = it.value();
    loadBoss(b);
    boss().v_SetActive();
    boss().v_SetCanAttak(true);
  }
  // Counts the raises of item `i` of slot `k` of phase `p`.
  int& count(size_t p, size_t k, size_t i) {
    // Call this after awake(), because the listener is attached to the items of the boss loaded
    // there.
    counts_.push_back(0);
    int* c = &counts_.back();
    boss().en_Attack[p]._attacklist[k]._RandomAttack[i].item.addListener([c] { ++*c; });
    return *c;
  }
  // The listeners and the returned references point into this container. A deque keeps its
  // elements in place on push_back; a vector could move them and leave those pointers dangling.
  std::deque<int> counts_;
};

TEST_F(BossAttacks, a_slot_draws_by_weight_and_never_a_weight_of_0) {
  // The items carry empty call lists, so a draw does nothing but reach the counting listeners.
  awake({{"en_Attack", json::array({{{"_attacklist",
                                      json::array({slot("Far", json::array({item(json::array(), 1), item(json::array(), 3),
                                                                             item(json::array(), 0)}))})}}})}});
  int& light = count(0, 0, 0);
  int& heavy = count(0, 0, 1);
  int& never = count(0, 0, 2);
  for (int i = 0; i < 4000; ++i) boss().en_Attack[0]._attacklist[0].v_Attack();
  EXPECT_EQ(light + heavy, 4000);
  EXPECT_EQ(never, 0);
  // Weights 1 and 3 split 4000 draws into about 1000 and 3000; the tolerance accepts ratios from
  // 2.7 to 3.3.
  EXPECT_NEAR(static_cast<double>(heavy) / light, 3.0, 0.3);
}

TEST_F(BossAttacks, the_first_attack_comes_at_once_then_after_repositioning_and_the_cooldown) {
  awake({});
  int& far = count(0, 0, 0);
  frames(1);
  EXPECT_EQ(far, 1);
  EXPECT_EQ(boss().state, State::Custom);
  EXPECT_TRUE(boss().IsAttack && boss().IsCDAttack);
  frames(1);
  EXPECT_EQ(boss().state, State::Attack);
  EXPECT_EQ(playing(), "Attack_Far");
  // The attack (about 1.47 s), the chase step (0.2 s), then TimeAttack (2 s).
  seconds(3.55f);
  EXPECT_EQ(far, 1);
  // The two single frames and 3.55 s add up to about 3.58 s, short of the 3.67 s the three waits
  // take; this further 0.2 s goes past it, to about 3.78 s.
  seconds(0.2f);
  EXPECT_EQ(far, 2);
}

TEST_F(BossAttacks, a_cooldown_of_0_ends_on_the_first_frame_and_the_next_attack_follows) {
  awake({{"TimeAttack", 0}});
  int& far = count(0, 0, 0);
  // Setting the flag by hand starts the boss in a cooldown without an attack before it.
  boss().IsCDAttack = true;
  frames(1);
  EXPECT_FALSE(boss().IsCDAttack);
  // The frame that ends the cooldown does not attack as well; the attack comes one frame later.
  EXPECT_EQ(far, 0);
  frames(1);
  EXPECT_EQ(far, 1);
}

TEST_F(BossAttacks, the_cooldown_keeps_its_partial_value_across_a_pause) {
  awake({{"TimeAttack", 1}});
  int& far = count(0, 0, 0);
  boss().IsCDAttack = true;
  seconds(0.5f);
  const float partial = boss().s;
  EXPECT_NEAR(partial, 0.5f, 0.02f);
  // The two pauses are tested one after the other: first a busy boss, then a free boss whose
  // attacks are switched off.
  boss().IsAttack = true;
  seconds(1);
  boss().IsAttack = false;
  boss().v_SetCanAttak(false);
  seconds(1);
  // The comparison is exact because a paused timer must not be touched at all.
  EXPECT_EQ(boss().s, partial) << "paused while busy and while attacks are off";
  boss().v_SetCanAttak(true);
  // About 0.5 s is already on the timer, so this brings it to 0.95 s, just under TimeAttack of 1;
  // the next 0.1 s takes it over.
  seconds(0.45f);
  EXPECT_EQ(far, 0);
  seconds(0.1f);
  EXPECT_EQ(far, 1) << "goes on from where it paused";
}

TEST_F(BossAttacks, with_the_class_flag_off_it_never_attacks_and_cancels_what_waits) {
  awake({{"ATK_CanFar", false}});
  int& far = count(0, 0, 0);
  boss().v_Patrol();  // a sequence that would turn the state to Patrol after a wait
  seconds(3);
  EXPECT_EQ(far, 0);
  // The cooldown flag stays down because no attack was started.
  EXPECT_FALSE(boss().IsCDAttack);
  EXPECT_EQ(boss().state, State::Idle) << "the patrol sequence was cancelled the next frame";
}

TEST_F(BossAttacks, every_slot_of_the_phase_with_the_key_draws_in_list_order) {
  awake({{"en_Attack",
          json::array({{{"_attacklist", json::array({slot("Near", json::array({item(json::array(), 1)})),
                                                     slot("Far", json::array({item(json::array(), 1)})),
                                                     slot("far", json::array({item(json::array(), 1)})),
                                                     slot("Far", json::array({item(json::array(), 1)}))})}},
                       {{"_attacklist", json::array({slot("Far", json::array({item(json::array(), 1)}))})}}})}});
  std::vector<std::string> order;
  auto& phase = boss().en_Attack[0]._attacklist;
  // `k` is captured by value so that each listener records its own slot number.
  for (size_t k = 0; k < phase.size(); ++k)
    phase[k]._RandomAttack[0].item.addListener([&order, k] { order.push_back("slot " + std::to_string(k)); });
  boss().en_Attack[1]._attacklist[0]._RandomAttack[0].item.addListener([&order] { order.push_back("mid"); });
  boss().v_Attack();
  // Slot 0 has another key and slot 2 differs only in case, so neither is drawn. Both "Far" slots
  // are, which shows that the search does not stop at the first match.
  EXPECT_EQ(order, (std::vector<std::string>{"slot 1", "slot 3"})) << "keys compare exactly";
  boss().v_SetPhase(1);
  boss().v_Attack();
  EXPECT_EQ(order.back(), "mid");
}

struct OutOfRangeCase {
  const char* name;
  int phase;
  int range;
};

class AttackChoiceOutOfRange : public BossAttacks, public ::testing::WithParamInterface<OutOfRangeCase> {};

TEST_P(AttackChoiceOutOfRange, raises_nothing_and_reads_nothing_past_the_lists) {
  // With the flags of the other classes on as well, it is the bad index that has to stop the
  // attack, not a class that is switched off.
  awake({{"ATK_CanNear", true}, {"ATK_CanMed", true}, {"ATK_CanVeryFar", true}});
  int& far = count(0, 0, 0);
  boss().v_SetPhase(GetParam().phase);
  boss().v_SetRange(GetParam().range);
  frames(3);
  EXPECT_EQ(far, 0);
  EXPECT_FALSE(boss().IsCDAttack);
}

// The loaded boss has one phase, so 0 is the only valid index and both 2 and -1 fall outside. The
// range cases keep phase 0, so that each case has a single bad value.
INSTANTIATE_TEST_SUITE_P(Cases, AttackChoiceOutOfRange,
                         ::testing::Values(OutOfRangeCase{"phase_past_the_lists", 2, 2}, OutOfRangeCase{"negative_phase", -1, 2},
                                           OutOfRangeCase{"range_past_the_classes", 0, 7},
                                           OutOfRangeCase{"negative_range", 0, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BossRangeKeys, name_the_classes_and_give_other_values_as_digits) {
  using R = En_Musuh_Movement::StateRange;
  EXPECT_EQ(En_Musuh_Movement::rangeKey(R::Near), "Near");
  EXPECT_EQ(En_Musuh_Movement::rangeKey(R::VeryFar), "VeryFar");
  // A value outside the enum still gives a key, but one that matches no slot named after a class.
  EXPECT_EQ(En_Musuh_Movement::rangeKey(static_cast<R>(7)), "7");
  EXPECT_EQ(En_Musuh_Movement::rangeKey(static_cast<R>(-2)), "-2");
}

// The built-in sequences --------------------------------------------------------------------------

struct SequenceCase {
  const char* name;
  int id;
  bool facing;         // turning toward the player during the attack
  float look;          // a moment of the attack...
  const char* plays;   // ...and the state playing then
  float ends;          // when v_Idling takes over
};

// Builds on BossFixture directly, without awake(), because the tests start the sequences
// themselves and need no attack choice.
class AttackSequences : public BossFixture, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(AttackSequences, play_their_states_and_hand_over_to_repositioning) {
  const SequenceCase& c = GetParam();
  loadBoss({{"stateRange", "Far"}});
  boss().v_CustomAttack(c.id);
  EXPECT_TRUE(boss().IsAttack && boss().IsCDAttack);
  EXPECT_EQ(boss().IsFacePlayer, c.facing);
  seconds(c.look);
  EXPECT_EQ(playing(), c.plays);
  EXPECT_EQ(boss().IsFacePlayer, c.facing);
  float t = c.look;
  // The limit of one second past the expected end makes a sequence that never hands over fail the
  // checks below instead of looping forever.
  while (attacking(boss()) && t < c.ends + 1) {
    frames(1);
    t += 1.0f / 60.0f;
  }
  // For far_m3 the handover must fall between 1.45 s and 1.62 s; `t` grows by a sixtieth of a
  // second per frame, so the upper side leaves room for several frames.
  EXPECT_GE(t, c.ends - 0.02f);
  EXPECT_LE(t, c.ends + 0.15f);
  EXPECT_EQ(boss().state, State::Chase);
  // Repositioning turns facing on again, even after the sequences that ran with it off.
  EXPECT_TRUE(boss().IsFacePlayer);
}

// Test names allow no minus sign, so negative ids are written with an "m", as in far_m3 for -3.
INSTANTIATE_TEST_SUITE_P(
    Ids, AttackSequences,
    ::testing::Values(SequenceCase{"far_m3", -3, false, 0.3f, "Attack_Far", 1.47f},
                      SequenceCase{"med_m2", -2, true, 0.3f, "Attack_Med", 1.17f},
                      SequenceCase{"lunge_m1", -1, true, 0.3f, "Attack_Near", 0.97f},
                      SequenceCase{"fly_and_roar_0", 0, false, 2.5f, "Roar", 8.3f},
                      SequenceCase{"roar_1", 1, false, 1.5f, "Roar", 2.65f},
                      SequenceCase{"reappear_2", 2, false, 3.0f, "Terbang", 5.25f},
                      SequenceCase{"dive_3", 3, false, 6.0f, "Thrust", 14.22f},
                      SequenceCase{"wing_4", 4, false, 0.5f, "Atk_wing_1 0", 5.22f},
                      SequenceCase{"double_fire_5", 5, false, 0.5f, "DoubleFire", 2.72f},
                      SequenceCase{"stomp_41", 41, false, 0.5f, "Atk_Stomp_Phas2", 2.72f}),
    [](const auto& info) { return std::string(info.param.name); });

// This is a plain TEST_F on a parameterized fixture, so it must not call GetParam().
TEST_F(AttackSequences, an_id_without_a_sequence_leaves_the_boss_stuck_in_custom) {
  loadBoss({{"stateRange", "Far"}});
  boss().v_CustomAttack(7);
  seconds(10);
  EXPECT_EQ(boss().state, State::Custom);
  EXPECT_TRUE(boss().IsAttack && boss().IsCDAttack);
  EXPECT_FALSE(boss().IsFacePlayer);
  // v_Idling is the handover the numbered sequences end with; called by hand, it frees the boss.
  boss().v_Idling();
  EXPECT_EQ(boss().state, State::Chase);
}

TEST_F(AttackSequences, the_lunge_stops_short_of_the_player) {
  loadBoss({{"stateRange", "Far"}});
  boss().v_CustomAttack(-1);
  // 0.7 s is still within the lunge, which hands over at about 0.97 s, so repositioning has not
  // yet moved the boss.
  seconds(0.7f);
  Vec3 p = object("Player").transform().position();
  Vec3 b = bossPosition();
  // Only x and z are measured, so a difference in height does not count.
  EXPECT_NEAR(std::hypot(b.x - p.x, b.z - p.z), 0.9f, 0.15f);
}

TEST_F(AttackSequences, id_2_jumps_at_once_to_the_point_beyond_the_player) {
  loadBoss({{"stateRange", "Far"}});
  boss().v_CustomAttack(2);
  Vec3 last = bossPosition();
  float jump = 0;
  // 300 frames are 5 s, just under the 5.25 s of the sequence, so the final position is read
  // before the handover. `jump` keeps the longest distance covered in a single frame.
  for (int i = 0; i < 60 * 5; ++i) {
    frames(1);
    jump = std::max(jump, distance(last, bossPosition()));
    last = bossPosition();
  }
  EXPECT_GT(jump, 10) << "in one frame, not a tween";
  // The camera looks north: beyond the player is 4 units north of it.
  Vec3 p = object("Player").transform().position();
  EXPECT_NEAR(bossPosition().x, p.x, 0.3f);
  EXPECT_NEAR(bossPosition().z, p.z + 4, 0.3f);
}

TEST_F(AttackSequences, id_3_comes_home_horizontally_and_lands_before_repositioning) {
  loadBoss({{"stateRange", "Far"}});
  boss().v_CustomAttack(3);
  seconds(3);
  // At 3 s of about 14.22 s the boss is high up and far beyond its home at z 20.
  EXPECT_GT(boss().Offset, 9) << "up and away";
  EXPECT_GT(bossPosition().z, 40);
  while (attacking(boss())) frames(1);
  // The loop stops on the frame the state leaves the attack, so an Offset of 0 here means the
  // landing was finished by the handover, not during the chase.
  EXPECT_NEAR(boss().Offset, 0, 1e-3f);
  EXPECT_NEAR(bossPosition().x, 0, 0.1f);
  EXPECT_NEAR(bossPosition().z, 20, 0.1f);
}
