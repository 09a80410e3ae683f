// The boss's state machine: first activation, patrol, reset, repositioning by range class,
// the per-frame movement and its key table, facing and the target points.
#include <algorithm>
#include <cmath>
#include <set>

#include "BossFixture.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavAgent.h"
#include "TestSupport.h"

using namespace game;
using namespace game::test;
using hantu::Vec3;
using nlohmann::json;
using State = En_Musuh_Movement::State;

namespace {

// Counts only lines whose whole text equals `text`, so the trailing space in "Patrol " is part of
// the match.
int linesWith(const hantu::LogCapture& log, const std::string& text) {
  return static_cast<int>(std::count_if(log.lines().begin(), log.lines().end(),
                                        [&](const auto& l) { return l.text == text; }));
}

// A marker to aim at instead of the player: no body, placed exactly.
json marker(Vec3 at) { return {{"name", "Sasaran"}, {"position", {at.x, at.y, at.z}}}; }

using hantu::test::expectNear;
// Tolerance of the comparisons below.
constexpr float kNear = 1e-4f;

}  // namespace

class BossActivation : public BossFixture {};

TEST_F(BossActivation, remembers_home_and_finds_the_player_when_created) {
  loadBoss();
  EXPECT_EQ(boss().Pos_Save, Vec3(0, 0, 20));
  // Nothing in the scene data sets Pos_Target, so the boss must have looked the player up itself.
  EXPECT_EQ(boss().Pos_Target.object(), &object("Player"));
}

TEST_F(BossActivation, wakes_once_and_hands_over_to_repositioning_after_its_waits) {
  loadBoss({{"stateRange", "Far"}});
  int woke = 0;
  boss().OnEvent.OnFirstActive.addListener([&] { ++woke; });
  boss().v_Active();
  boss().v_Active();
  EXPECT_EQ(linesWith(log, "Mush Aktif"), 1);
  EXPECT_EQ(woke, 1);
  EXPECT_TRUE(boss().IsFacePlayer);
  EXPECT_EQ(boss().state, State::Idle);
  // T + 0.02, the Idle clip (2 s) + 0.03, then 1 s.
  seconds(3.1f);
  EXPECT_FALSE(boss().IsCanAttack);
  EXPECT_EQ(boss().state, State::Idle);
  // The checks at 3.1 s and 3.2 s bracket the moment the sequence ends, which allows for waits
  // that finish on a whole frame.
  seconds(0.1f);
  EXPECT_TRUE(boss().IsCanAttack);
  EXPECT_EQ(boss().state, State::Chase) << "far: repositioning chases";
}

TEST_F(BossActivation, set_active_wakes_without_the_sequence) {
  loadBoss();
  boss().v_SetActive();
  EXPECT_TRUE(boss().IsActive);
  EXPECT_EQ(linesWith(log, "Mush Aktif"), 0);
  EXPECT_EQ(boss().state, State::None);
}

// Patrol and reset ------------------------------------------------------------------------------

TEST_F(BossActivation, patrols_inside_its_area_at_home_height_and_starts_again_on_arrival) {
  // The area is the half-extent around home, so with home at (0, 0, 20) x stays in -4..4 and z in
  // 16..24. No call wakes the boss; the patrol begins with the scene.
  loadBoss({{"IsCanPatrol", true}, {"Pos_Distance_Area", {4, 0, 4}}});
  EXPECT_EQ(boss().state, State::Idle);
  EXPECT_TRUE(boss().IsPatrol);
  std::vector<Vec3> points;
  // 1200 frames cover 20 s. Comparing the point before and after each single frame catches its
  // changes, and a change marks a newly drawn patrol goal.
  for (int frame = 0; frame < 60 * 20; ++frame) {
    Vec3 before = boss().Pos_Target_Point;
    frames(1);
    if (boss().Pos_Target_Point != before) points.push_back(boss().Pos_Target_Point);
  }
  ASSERT_GE(points.size(), 3u) << "arrivals start the next patrol";
  for (Vec3 p : points) {
    EXPECT_LE(std::abs(p.x), 4.0f);
    EXPECT_LE(std::abs(p.z - 20), 4.0f);
    EXPECT_EQ(p.y, 0.0f);
  }
  // The first patrol started with the scene; each arrival started one more.
  const int started = linesWith(log, "Patrol ") + 1;
  EXPECT_GE(started, static_cast<int>(points.size()));
  // A patrol may have logged its start but still be waiting before it draws a point, so the starts
  // can lead the points by one.
  EXPECT_LE(started, static_cast<int>(points.size()) + 1);
}

TEST_F(BossActivation, reset_does_nothing_to_a_sleeping_boss) {
  loadBoss();
  health().Darah = 50;
  boss().v_Reset();
  EXPECT_EQ(health().Darah, 50);
  EXPECT_FALSE(boss().IsPatrol);
  EXPECT_EQ(linesWith(log, "Patrol "), 0);
}

TEST_F(BossActivation, reset_sends_it_home_refilled_and_patrolling_keeping_its_attack_state) {
  loadBoss({{"Phase", "Mid"}, {"stateRange", "Far"}});
  boss().v_Active();
  seconds(4);
  object("Boss").transform().setPosition({5, 0, 12});
  frames(1);
  health().Darah = 40;
  boss().IsCDAttack = true;
  boss().s = 0.7f;
  // Taken just before the reset, because the running sequence may have left it either way; the
  // test asks only that the reset does not change it.
  bool attacking = boss().IsAttack;
  boss().v_Reset();
  EXPECT_NEAR(bossPosition().x, 0, 1e-4f);
  EXPECT_NEAR(bossPosition().z, 20, 1e-4f);
  EXPECT_EQ(health().Darah, 300);
  EXPECT_FALSE(boss().IsActive);
  EXPECT_FALSE(boss().IsCanAttack);
  EXPECT_FALSE(boss().IsFacePlayer);
  EXPECT_TRUE(boss().IsPatrol) << "patrols even though IsCanPatrol is off";
  EXPECT_EQ(boss().state, State::Idle);
  EXPECT_EQ(boss().IsAttack, attacking);
  EXPECT_TRUE(boss().IsCDAttack);
  EXPECT_EQ(boss().s, 0.7f);
  EXPECT_EQ(boss().Phase, En_Musuh_Movement::PhaseMode::Mid);
  EXPECT_EQ(boss().stateRange, En_Musuh_Movement::StateRange::Far);
  seconds(2.1f);
  EXPECT_EQ(boss().state, State::Patrol);
}

TEST_F(BossActivation, a_reset_in_mid_flight_lands_it_at_home_and_no_earlier_move_carries_it_off) {
  loadBoss({{"stateRange", "Far"}});
  boss().v_SetActive();
  boss().v_CustomAttack(3);  // up and away for seconds
  seconds(1);
  // Confirms the flight is under way; on a grounded boss the checks after the reset would prove
  // nothing.
  ASSERT_GT(boss().Offset, 3);
  boss().v_Reset();
  seconds(0.9f);  // the patrol walks off only after its first wait
  EXPECT_EQ(boss().Offset, 0);
  EXPECT_NEAR(bossPosition().y, 0, 0.05f);
  EXPECT_NEAR(bossPosition().x, 0, 0.3f);
  EXPECT_NEAR(bossPosition().z, 20, 0.3f) << "the backward move of the attack ended with the reset";
}

TEST_F(BossActivation, reset_without_a_health_component_still_resets_with_one_line) {
  loadBoss();
  world.destroy(health());
  frames(1);
  // Needed because v_Reset() ignores a boss that is not active.
  boss().v_SetActive();
  boss().v_Reset();
  EXPECT_FALSE(boss().IsActive);
  EXPECT_TRUE(boss().IsPatrol);
  EXPECT_TRUE(log.contains("no En_Dmg_Control"));
}

// Repositioning ---------------------------------------------------------------------------------

struct RepositionCase {
  // Becomes the test's suffix, so it must be unique and use only letters, digits and underscores.
  const char* name;
  // Passed to v_SetRange(): 0 is near, 1 medium, 2 far and 3 very far; -5 and 9 try values outside
  // that span.
  int range;
  bool canChase;
  State atOnce;
  float busyFor;  // IsAttack stays true this long
  State after;
};

// Serves both TEST_P and TEST_F; a TEST_F here must not call GetParam(), which has a value only in
// parameterised tests.
class Repositioning : public BossFixture, public ::testing::WithParamInterface<RepositionCase> {};

TEST_P(Repositioning, by_range_class) {
  const RepositionCase& c = GetParam();
  loadBoss({{"isCanChase", c.canChase}});
  boss().v_SetRange(c.range);
  boss().v_Idling();
  EXPECT_TRUE(boss().IsFacePlayer);
  EXPECT_EQ(boss().state, c.atOnce);
  EXPECT_EQ(boss().IsAttack, c.busyFor > 0);
  if (c.busyFor > 0) {
    // Checks 0.05 s on either side of the expected end: for 0.2 s, busy at 0.15 s and free at 0.25
    // s.
    seconds(c.busyFor - 0.05f);
    EXPECT_TRUE(boss().IsAttack);
    seconds(0.1f);
    EXPECT_FALSE(boss().IsAttack);
  }
  EXPECT_EQ(boss().state, c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, Repositioning,
    ::testing::Values(RepositionCase{"far_chases", 2, true, State::Chase, 0.2f, State::Chase},
                      RepositionCase{"very_far_chases", 3, true, State::Chase, 0.2f, State::Chase},
                      RepositionCase{"med_chases_for_a_second", 1, true, State::Chase, 1.0f, State::Chase},
                      RepositionCase{"near_strafes_then_chases", 0, true, State::Strafe, 0.2f, State::Chase},
                      RepositionCase{"below_near_is_near", -5, true, State::Strafe, 0.2f, State::Chase},
                      RepositionCase{"beyond_very_far_is_far", 9, true, State::Chase, 0.2f, State::Chase},
                      RepositionCase{"cannot_chase_stands", 2, false, State::Idle, 0, State::Idle}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Repositioning, a_near_step_goes_left_half_the_time_and_its_tween_outlives_the_sequence) {
  loadBoss();
  boss().v_SetRange(0);
  boss().v_Idling();
  Vec3 start = bossPosition();
  seconds(0.25f);
  EXPECT_EQ(boss().state, State::Chase);
  EXPECT_FALSE(boss().IsAttack);
  Vec3 mid = bossPosition();
  seconds(1);
  // The boss was not woken, so the Chase state brings no travel of its own and the distance is the
  // tween's alone.
  float moved = distance(start, bossPosition());
  EXPECT_NEAR(moved, 1, 0.05f) << "one unit sideways or back";
  EXPECT_GT(distance(mid, bossPosition()), 0.1f) << "still moving after the sequence ended";

  clearResolved();
  for (int i = 0; i < 400; ++i) {
    boss().v_Idling();
    // 14 frames are about 0.23 s, enough for each 0.2 s sequence to end before the next begins.
    frames(14);
  }
  const int left = resolved("Walk_Kiri"), right = resolved("Walk_Kanan"), back = resolved("Walk_Belakang");
  EXPECT_EQ(left + right + back, 400);
  // For 400 draws at one half the standard deviation is 10, and at one quarter about 8.7, so both
  // tolerances are near 3.5 deviations.
  EXPECT_NEAR(left, 200, 35);
  EXPECT_NEAR(right, 100, 30);
  EXPECT_NEAR(back, 100, 30);
}

// The per-frame movement ------------------------------------------------------------------------

struct ArrivalCase {
  const char* name;
  State state;
  float distance;
  const char* plays;
};

class CloseToTheTarget : public BossFixture, public ::testing::WithParamInterface<ArrivalCase> {};

TEST_P(CloseToTheTarget, plays_idle_within_one_unit) {
  const ArrivalCase& c = GetParam();
  // Both speeds are 0 so that the boss cannot close the distance during the frames of fading.
  loadBoss({{"Pos_Target", "Sasaran"}, {"En_spd_chase", 0}, {"En_spd_move", 0}}, json::array({marker({})}));
  // Measured from where the agent holds the boss, on the mesh.
  object("Sasaran").transform().setPosition(bossPosition() + Vec3{c.distance, 0, 0});
  // Starts from a state no case expects, so the result must come from the movement code.
  anim().play("Attack_Far");
  boss().v_SetActive();
  boss().state = c.state;
  // Here the fade is 0.1 of Attack_Far's 1.2 s, so 0.12 s or about 7 frames; 12 leave a margin.
  frames(12);  // a normalised fade of 0.1 of the state faded from
  EXPECT_EQ(playing(), c.plays);
}

// Pairs of 1.0 and 1.01 pin the limit as inclusive: exactly 1 unit already counts as arrived.
INSTANTIATE_TEST_SUITE_P(Distances, CloseToTheTarget,
                         ::testing::Values(ArrivalCase{"chase_at_exactly_1", State::Chase, 1.0f, "Idle"},
                                           ArrivalCase{"chase_beyond_1", State::Chase, 1.01f, "Chase"},
                                           ArrivalCase{"walk_at_exactly_1", State::Walk, 1.0f, "Idle"},
                                           ArrivalCase{"walk_beyond_1", State::Walk, 1.01f, "Walk"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BossActivation, keys_resolve_every_frame_without_restarting_the_playing_state) {
  loadBoss({{"En_spd_chase", 0}});
  boss().v_SetActive();
  boss().state = State::Chase;
  // Lets Chase start before counting, so the 30 counted frames plus this one make the 31 in the
  // time check: 31 / 60 s over a 0.8 s clip is about 0.65. A restart would put it back near 0.
  frames(1);
  clearResolved();
  frames(30);
  EXPECT_EQ(resolved("Chase"), 30) << "its hook is raised every frame";
  EXPECT_EQ(playing(), "Chase");
  EXPECT_NEAR(anim().normalizedTime(), 31.0f / 60.0f / 0.8f, 0.05f) << "never restarted";
}

TEST_F(BossActivation, chases_toward_the_point_beyond_the_player) {
  loadBoss();
  boss().v_SetActive();
  boss().state = State::Chase;
  Vec3 start = bossPosition();
  seconds(1);
  EXPECT_LT(bossPosition().z, start.z - 2) << "toward the player at the origin";
  EXPECT_EQ(agent().speed, 4);
  boss().state = State::Attack;
  // The agent's speed is written during the frame update, so each state change needs a frame
  // before it is read.
  frames(1);
  EXPECT_EQ(agent().speed, 0);
  boss().state = State::Strafe;
  frames(1);
  EXPECT_EQ(agent().speed, 1);
}

struct DirectionCase {
  const char* name;
  Vec3 offset;  // of the target from the boss, turned to face north
  // The signed angle divided by 90 degrees, positive to the left: 45 degrees left is 0.5, and
  // straight behind counts as +2, not -2.
  float arahnya;
};

class Direction : public BossFixture, public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(Direction, is_a_signed_quarter_turn_value) {
  const DirectionCase& c = GetParam();
  loadBoss({{"Pos_Target", "Sasaran"}, {"isCanChase", false}}, json::array({marker({})}));
  // Facing north makes the boss's axes match the world's, so a case's offset can be added to its
  // position unturned.
  object("Boss").transform().setRotation(hantu::Quat::identity());
  object("Sasaran").transform().setPosition(bossPosition() + c.offset);
  boss().v_SetActive();
  frames(1);
  EXPECT_NEAR(boss().RadKePlayer, c.arahnya, 1e-4f);
  EXPECT_NEAR(anim().getFloat("Arahnya"), c.arahnya, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Offsets, Direction,
                         ::testing::Values(DirectionCase{"ahead", {0, 0, 5}, 0}, DirectionCase{"behind", {0, 0, -5}, 2},
                                           DirectionCase{"left", {-5, 0, 0}, 1}, DirectionCase{"right", {5, 0, 0}, -1},
                                           DirectionCase{"ahead_and_left", {-3, 0, 3}, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BossActivation, without_any_target_nothing_turns_or_moves_and_no_nan_appears) {
  loadBoss();
  world.destroy(object("Player"));
  frames(1);
  // The boss stored the player when it was created, so the reference is cleared as well as the
  // object destroyed.
  boss().Pos_Target = nullptr;
  boss().v_SetActive();
  boss().IsFacePlayer = true;
  boss().state = State::Chase;
  // 0.25 marks the parameter: if it still reads so after a second, nothing has written a direction
  // without a target.
  anim().setFloat("Arahnya", 0.25f);
  hantu::Quat turn = object("Boss").transform().rotation();
  seconds(1);
  expectNear(bossPosition(), Vec3(0, 0, 20), 0.01f);
  EXPECT_EQ(object("Boss").transform().rotation(), turn);
  EXPECT_EQ(anim().getFloat("Arahnya"), 0.25f) << "left as it was";
  for (Vec3 p : {boss().v_GetFrontPlayer(-1, 1), boss().v_GetBehindPlayer(5, 1)})
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

// The key table ---------------------------------------------------------------------------------

TEST_F(BossActivation, two_entries_with_one_key_both_raise_and_the_later_name_plays) {
  json table = keyTable();
  // Comes after the table's own Idle entry; both hooks are raised and this later name decides the
  // state.
  table.push_back({{"AnimKey", "Idle"}, {"AnimName", {"Idle2"}}});
  loadBoss({{"AnimationName", {{"AnimName", table}}}});
  anim().play("Walk");
  boss().v_SetAnim("Idle");
  EXPECT_EQ(resolved("Idle"), 2);
  EXPECT_EQ(playing(), "Idle2");
}

TEST_F(BossActivation, an_unknown_key_or_an_empty_entry_keeps_the_state) {
  json table = keyTable();
  table.push_back({{"AnimKey", "Kosong"}, {"AnimName", json::array()}});
  loadBoss({{"AnimationName", {{"AnimName", table}}}});
  anim().play("Walk");
  // Keys are compared with case, so "idle" misses the "Idle" entry and the result is an empty
  // string.
  EXPECT_EQ(boss().v_AnimSet("idle"), "");
  EXPECT_EQ(resolved("idle"), 0);
  boss().v_SetAnim("Kosong");
  // The second request separates the two counts: the hook is raised each time, the designer error
  // is logged once.
  boss().v_SetAnim("Kosong");
  EXPECT_EQ(resolved("Kosong"), 2) << "the hook of an empty entry is still raised";
  EXPECT_EQ(playing(), "Walk");
  EXPECT_EQ(log.count(hantu::LogKind::DesignerError), 1) << "one line for the entry";
}

TEST_F(BossActivation, a_key_with_several_names_draws_every_one) {
  json table = keyTable();
  table[0]["AnimName"] = {"Idle", "Idle2"};
  loadBoss({{"AnimationName", {{"AnimName", table}}}});
  std::set<std::string> drawn;
  for (int i = 0; i < 50; ++i) drawn.insert(boss().v_AnimSet("Idle"));
  EXPECT_EQ(drawn, (std::set<std::string>{"Idle", "Idle2"}));
}

TEST_F(BossActivation, clip_length_of_the_playing_state_or_1) {
  loadBoss();
  anim().play("Attack_Far");
  // The 1.2 s clip plus 0.03 s. Without an animator the result is a bare 1, with nothing added.
  EXPECT_NEAR(boss().v_GetAnimTimeLength(), 1.23f, 1e-5f);
  boss().Anim = nullptr;
  EXPECT_EQ(boss().v_GetAnimTimeLength(), 1.0f);
}

// Points, facing and moves ----------------------------------------------------------------------

TEST_F(BossActivation, target_points_follow_their_formulas) {
  loadBoss({{"Pos_Target", "Sasaran"}, {"Test", "Tanda"}},
           json::array({marker({2, 0, 5}), {{"name", "Tanda"}}}));
  // The camera looks north (+z); the boss faces south.
  expectNear(boss().v_GetFrontPlayer(-1, 1), Vec3(2, 1, 6), kNear);
  // From a target at z = 5, a first argument of -1 gives z = 6 and -4 gives 9; the second argument
  // raises y.
  expectNear(boss().v_GetFrontPlayer(-4, 1), Vec3(2, 1, 9), kNear);
  expectNear(boss().v_GetBehindPlayer(5, 1), Vec3(2, 1, 8), kNear);
  EXPECT_EQ(boss().v_GetBehindPlayer(0, 0), boss().v_GetBehindPlayer(5, 1)) << "its offsets are not read";
  boss().v_SetPosBehindPlayer();
  // The object named by the Test field is moved to z = 5 - 3, while v_GetBehindPlayer() gives 5 +
  // 3, so the two lie on opposite sides of the target.
  expectNear(object("Tanda").transform().position(), Vec3(2, 1, 2), kNear);
  Vec3 p = boss().TargetOffset(object("Sasaran").transform());
  EXPECT_NEAR(distance(p, Vec3(2, 0, 5)), 0.9f, 1e-4f);
  // The two distances add up only if the point lies on the line between target and boss, 0.9 from
  // the target.
  EXPECT_NEAR(distance(p, bossPosition()) + 0.9f, distance(Vec3(2, 0, 5), bossPosition()), 1e-4f);
  object("Sasaran").transform().setPosition({0.3f, 0, 20});
  EXPECT_EQ(boss().TargetOffset(object("Sasaran").transform()), bossPosition()) << "nearer than 0.9: the boss itself";
}

TEST_F(BossActivation, facing_turns_about_up_toward_the_target) {
  loadBoss({{"Pos_Target", "Sasaran"}}, json::array({marker({10, 0, 20})}));
  // Facing needs only this flag; the boss is not woken here. The target lies due east, which is a
  // yaw of 90, a quarter turn from the starting 180.
  boss().v_SetIsFace(true);
  seconds(0.5f);
  Vec3 e = object("Boss").transform().eulerAngles();
  EXPECT_NEAR(e.y, 90, 0.5f);
  EXPECT_NEAR(e.x, 0, 0.05f) << "levelled each frame";
}

TEST_F(BossActivation, moves_tween_x_and_z_and_the_height_offset) {
  loadBoss();
  boss().v_MoveBackward(4, 0.5f);
  boss().v_MoveOffsetY(3, 0.5f);
  // Both tweens run together and last 0.5 s, so 0.6 s lets them finish: z goes from 20 to 24 and
  // Offset from 0 to 3.
  seconds(0.6f);
  EXPECT_NEAR(bossPosition().z, 24, 0.05f) << "backward from a boss facing south is north";
  EXPECT_NEAR(boss().Offset, 3, 1e-4f);
  EXPECT_NEAR(agent().baseOffset, 3, 1e-4f);
  EXPECT_NEAR(bossPosition().y, 3, 0.05f) << "the agent lifts the body";
  boss().v_MoveSideWay(2, 0.5f, true);
  seconds(0.6f);
  EXPECT_NEAR(bossPosition().x, -2, 0.05f) << "the right of a boss facing south is west";
}
