// The kid's behaviour: set-up, startle, the brave kid's reaction and chase, the attack cadence,
// throwing, fleeing and the return to start, on real physics, navigation and animation.
#include <algorithm>

#include "MusuhBocilFixture.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tween.h"

using namespace game;
using namespace game::test;
using hantu::Vec3;
using nlohmann::json;

namespace {

// A seed whose first real draw lands on the wanted side of the timid kid's 0.4.
uint64_t seedWhereFirstDraw(bool atMostPointFour) {
  // Tries seeds in order on a local generator, leaving the global one alone. The loop has no upper
  // bound but ends quickly, since either side of 0.4 comes up in a good share of draws.
  for (uint64_t seed = 1;; ++seed) {
    hantu::Random r(seed);
    if ((r.value() <= 0.4f) == atMostPointFour) return seed;
  }
}

// A seed whose first real draw of [0, 1] is step `k` of the generator's 2^24, found by running
// the generator's seeding backwards: the state that yields the wanted output, then the seed
// that leads to that state.
uint64_t seedWhereFirstRealIsStep(uint32_t k) {
  // The multiplier and increment must equal those of the generator, or the seed found here leads
  // somewhere else. Setting the low bit makes the increment odd.
  constexpr uint64_t kMul = 6364136223846793005ULL;
  constexpr uint64_t kInc = (hantu::Random::kDefaultStream << 1u) | 1u;
  // below(2^24 + 1) takes the first output at or above its threshold, modulo the span.
  constexpr uint64_t kSpan = hantu::Random::kRealSteps + 1ULL;
  // Equals 2^32 modulo the span. With a span of 16777217 it is 16776961, and outputs below it are
  // discarded by the generator to keep the draw even.
  const uint64_t threshold = ((1ULL << 32) - kSpan) % kSpan;
  // Adding the span keeps the remainder, so the draw is still `k`, but lifts the output past the
  // discarded range. For 6710886, one addition gives 23488103.
  uint64_t out = k;
  while (out < threshold) out += kSpan;
  // Output of state x with the top five bits clear: bits 27..58 of x ^ (x >> 18).
  uint64_t x = 0;
  // Goes from the top down because each bit depends on the one 18 places higher, which is then
  // already known. Bit 40, for example, needs bit 58. Bits below 27 do not reach the output and
  // stay zero.
  for (int i = 58; i >= 27; --i) {
    const uint64_t above = i + 18 < 64 ? (x >> (i + 18)) & 1u : 0u;  // bits past 63 are zero
    const uint64_t bit = ((out >> (i - 27)) & 1u) ^ above;
    x |= bit << i;
  }
  // An odd number is its own inverse modulo 8, which gives 3 correct bits to start with. Each
  // round doubles them: 6, 12, 24, 48, 96. Five rounds thus cover 64 bits, and the sixth changes
  // nothing.
  uint64_t inverse = kMul;  // Newton's iteration for the inverse modulo 2^64
  for (int i = 0; i < 6; ++i) inverse *= 2 - kMul * inverse;
  // seed(): state = inc; state += s; state = state * kMul + inc, which must give x.
  return (x - kInc) * inverse - kInc;
}

}  // namespace

class Bocil : public MusuhBocilFixture {
 protected:
  // Startles the kid with its next real draw fixed on one side of 0.4.
  void startle(bool stays = true) {
    // Seeded right before the touch, so that the kid's draw is the first one taken. Running steps
    // in between could let something else use it up.
    hantu::Random::global().seed(seedWhereFirstDraw(stays));
    touch("Kaget");
    steps(1);
  }
};

TEST_F(Bocil, set_up_finds_its_parts_hides_the_marker_and_plays_its_idle_pose) {
  // Both fields differ from what a plain load gives, so the checks below see these settings take
  // effect and not just the fixture's defaults.
  loadKid({{"AnimasiAwal", "Duduk"}, {"JedaNyerang", 2}});
  EXPECT_FALSE(object("Bocil/Tanda").activeSelf());
  EXPECT_EQ(kid().TandaKaget.get(), &object("Bocil/Tanda"));
  EXPECT_EQ(kid().Player.get(), &object("Player"));
  EXPECT_TRUE(kid().Nav && kid().rb && kid().collider && kid().source && kid().anim);
  EXPECT_EQ(kid().MaxHP, 100);
  EXPECT_EQ(kid().Object[0].SaveNama, "Budi");
  EXPECT_EQ(kid().SavePosisiAwal, (Vec3{0, 0, 10}));
  EXPECT_EQ(playing(), "G1") << "Duduk is group 1";
  EXPECT_FLOAT_EQ(kid().ss, 2) << "the first attack comes without waiting";
  EXPECT_TRUE(kid().ClipIdle) << "idle chatter runs from the start";
}

TEST_F(Bocil, a_kid_with_its_body_as_parent_takes_the_parts_of_the_parent) {
  // The rigid body and agent are on the parent while the marker is a child of the kid, so the two
  // kinds of lookup must go to different objects.
  loadKid({}, json::array(), true);
  EXPECT_EQ(&kid().body(), &object("Bocil"));
  EXPECT_EQ(kid().rb.get(), object("Bocil").getComponent<hantu::Rigidbody>());
  EXPECT_EQ(kid().Nav.get(), object("Bocil").getComponent<hantu::NavAgent>());
  EXPECT_EQ(kid().TandaKaget.get(), &object("Bocil/Anak/Tanda"));
}

TEST_F(Bocil, a_timid_kid_stays_and_stares_on_a_draw_at_most_point_four) {
  loadKid();
  startle(true);
  EXPECT_TRUE(kid().Kaget);
  EXPECT_TRUE(object("Bocil/Tanda").activeSelf());
  EXPECT_TRUE(kid().MelihatKarakter);
  EXPECT_EQ(playing(), "G2");
  EXPECT_FALSE(kid().SedangLari);
  EXPECT_TRUE(log.contains("Aing Kaget"));
  // Longer than the roughly 10.1 s after which a fleeing kid is removed, so a removal timer
  // started by mistake would show.
  wait(12);
  EXPECT_TRUE(object("Bocil").activeSelf()) << "a staring kid is not removed";
}

// Reals come in steps of 2^-24, so no draw is exactly 0.4: the last step at or below it is the
// edge that keeps the kid.
struct EdgeDraw {
  // The draw is given as a whole number of steps of 2^-24, which avoids any doubt about how a
  // decimal literal rounds.
  uint32_t step;
  bool stays;
};

class BocilEdgeDraw : public Bocil, public ::testing::WithParamInterface<EdgeDraw> {};

TEST_P(BocilEdgeDraw, the_last_draw_at_or_below_point_four_stays_the_next_flees) {
  const EdgeDraw c = GetParam();
  // The first check confirms the table row, the second that the computed seed really gives that
  // draw. If either fails, the test stops before blaming the kid.
  ASSERT_EQ(hantu::Random::realFromStep(c.step, 0, 1) <= 0.4f, c.stays);
  hantu::Random check(seedWhereFirstRealIsStep(c.step));
  ASSERT_EQ(check.value(), hantu::Random::realFromStep(c.step, 0, 1));
  loadKid();
  hantu::Random::global().seed(seedWhereFirstRealIsStep(c.step));
  touch("Kaget");
  steps(1);
  EXPECT_EQ(playing(), c.stays ? "G2" : "G1");
  EXPECT_EQ(kid().SelaluResetRotasi, !c.stays);
}

// As a float, 0.4 is 6710886.5 steps of 2^-24. Step 6710886 is therefore the last one at or below
// it, and 6710887 the first above.
INSTANTIATE_TEST_SUITE_P(Edge, BocilEdgeDraw, ::testing::Values(EdgeDraw{6710886, true}, EdgeDraw{6710887, false}));

TEST_F(Bocil, a_second_startle_does_nothing_until_the_kid_is_back_at_its_start) {
  loadKid();
  startle(true);
  kid().ss_Ngejar = 0;
  untouch();
  steps(1);
  // Drops the line of the first startle, so that finding "Aing Kaget" afterwards could only mean a
  // second one.
  log.clear();
  touch("Kaget");
  steps(1);
  EXPECT_FALSE(log.contains("Aing Kaget")) << "already startled";
  untouch();
  // Moved off its start so that the return can be seen in the position checks, not only in the
  // flags.
  object("Bocil").transform().setPosition({3, 0, 12});
  wait(15.1f);  // unengaged: AktifNgejar was set by the startle, cleared here
  EXPECT_TRUE(kid().Kaget) << "AktifNgejar stays true after a startle until something clears it";
  // Clears the flag that held the kid back during the first wait. The same 15.1 s now ends with
  // the kid reset at its start.
  kid().CheckMusuhAktif(false);
  wait(15.1f);
  EXPECT_FALSE(kid().Kaget);
  EXPECT_EQ(playing(), "G0");
  EXPECT_NEAR(kidPosition().x, 0, 0.05f);
  EXPECT_NEAR(kidPosition().z, 10, 0.05f);
  EXPECT_TRUE(object("Bocil/Tanda").activeSelf()) << "the marker stays shown";
  touch("Kaget");
  steps(1);
  EXPECT_TRUE(kid().Kaget) << "startled again";
}

TEST_F(Bocil, a_timid_kid_that_flees_runs_from_its_facing_and_is_removed_about_ten_seconds_later) {
  loadKid({}, json::array(), true);
  startle(false);
  const Vec3 start = kidPosition();
  EXPECT_EQ(playing(), "G1");
  EXPECT_TRUE(kid().SelaluResetRotasi);
  EXPECT_FALSE(kid().MelihatKarakter);
  // Only a few steps: long enough for the run to begin, and short enough that the flee point is
  // still judged against the starting position.
  wait(0.12f);
  EXPECT_TRUE(kid().SedangLari);
  // Away from the player: the kid faced south, toward it.
  EXPECT_NEAR(kid().SaveLari.x, start.x, 0.05f);
  // The kid faces south from z = 10 and `JarakLariJauh` is 8, so the point behind it is at z = 18.
  EXPECT_NEAR(kid().SaveLari.z, start.z + 8, 0.05f);
  hantu::Ref<hantu::SceneObject> bodyRef(object("Bocil"));
  // Counting the startle step, the checks fall at 10.04 s and 10.24 s, on either side of the
  // removal.
  wait(9.9f);
  EXPECT_TRUE(bodyRef) << "still running at 10 s";
  EXPECT_GT(distance(kidPosition(), start), 3) << "the agent carried it toward the flee point";
  wait(0.2f);
  EXPECT_FALSE(bodyRef) << "removed with its body at about 10.1 s";
}

TEST_F(Bocil, a_fleeing_kid_defeated_before_it_vanishes_stays_until_its_final_defeat) {
  loadKid({{"Darah", 10}});
  startle(false);
  wait(3);
  // Health is set directly, so `CheckDarah` has to be called by hand for the defeat to be noticed.
  kid().Darah = 0;
  kid().CheckDarah();
  hantu::Ref<hantu::SceneObject> bodyRef(object("Bocil"));
  // Brings the total to about 13 s, past the time at which an undefeated fleeing kid would have
  // been removed.
  wait(10);
  EXPECT_TRUE(bodyRef) << "defeat ends the flight; only Kalah removes it";
  kid().Kalah();
  steps(1);
  EXPECT_FALSE(bodyRef);
}

TEST_F(Bocil, idle_chatter_ends_once_the_kid_chases_and_starts_again_when_it_is_put_back) {
  loadKid();
  hantu::AudioSource& source = *kid().object().getComponent<hantu::AudioSource>();
  const auto idle = kid().SuaraAnimasi[0].Nama[0];
  // Looks for the idle clip among the clips sounding at this moment, so it has to be asked
  // repeatedly to catch a short sound.
  auto chattering = [&] {
    const auto clips = source.clipsPlaying();
    return std::find(clips.begin(), clips.end(), idle) != clips.end();
  };
  int heard = 0;
  // Samples before each step over about 15 s, since the chatter comes at intervals and one look
  // could fall into a pause.
  for (int i = 0; i < static_cast<int>(15 / kStep); ++i, steps(1)) heard += chattering();
  EXPECT_GT(heard, 0) << "chatting while idle";
  kid().FungsiNgejar(true);
  wait(7.5f);  // the chatter sees the chase at its next turn
  heard = 0;
  for (int i = 0; i < static_cast<int>(15 / kStep); ++i, steps(1)) heard += chattering();
  EXPECT_EQ(heard, 0) << "no chatter while chasing";
  kid().ResetMusuhKembaliKeAwal();
  // No step is taken after the reset, so the clip must have been started by the call itself.
  EXPECT_TRUE(chattering()) << "back at its start, it chats again at once";
}

TEST_F(Bocil, a_brave_kid_reacts_then_chases_the_player) {
  loadKid({{"Pemberani", true}});
  startle();
  EXPECT_FALSE(kid().MelihatKarakter);
  // The waits follow the brave kid's stages: the reaction shortly after half a second, then the
  // chase a little over four seconds later.
  wait(0.52f);
  EXPECT_EQ(playing(), "G4");
  EXPECT_TRUE(kid().MelihatKarakter);
  EXPECT_FALSE(kid().Ngejar);
  wait(4.1f);
  EXPECT_EQ(playing(), "G11");
  EXPECT_TRUE(kid().Ngejar);
  wait(1.0f);
  EXPECT_LT(kidPosition().z, 9) << "walking toward the player";
  EXPECT_TRUE(kid().ClipKelahi) << "fight chatter";
}

TEST_F(Bocil, a_brave_kid_whose_player_is_dead_stands_down_and_never_chases) {
  loadKid({{"Pemberani", true}});
  player().PlayerHP = 0;
  startle();
  wait(0.52f);
  EXPECT_EQ(playing(), "G0");
  // Longer than the time a kid with a living player needs to start its chase, as in the test
  // before, so a chase that was only delayed would be caught.
  wait(5);
  EXPECT_FALSE(kid().Ngejar);
  EXPECT_EQ(playing(), "G0");
}

// Pairs a `TipePemberani` value with the animation state that its attack must play.
struct AttackCase {
  const char* tipe;
  const char* state;
};

class BocilAttack : public Bocil, public ::testing::WithParamInterface<AttackCase> {};

TEST_P(BocilAttack, the_first_attack_comes_at_once_and_the_next_jeda_nyerang_after_reset_attack) {
  loadKid({{"Pemberani", true}, {"JedaNyerang", 2}, {"TipePemberani", GetParam().tipe}});
  kid().SiapNyerang(true);
  steps(1);
  EXPECT_TRUE(kid().Attack);
  EXPECT_EQ(playing(), GetParam().state);
  // Puts the animation back to G0; otherwise the attack state would still be showing, and the last
  // check could not tell a second attack from the first.
  kid().PanggilAnimasi(0);
  kid().ResetAttack();
  // With `JedaNyerang` at 2 s, the checks at 1.9 s and 2.1 s after the reset bracket the next
  // attack.
  wait(1.9f);
  EXPECT_FALSE(kid().Attack);
  wait(0.2f);
  EXPECT_TRUE(kid().Attack);
  EXPECT_EQ(playing(), GetParam().state);
}

INSTANTIATE_TEST_SUITE_P(ByType, BocilAttack,
                         ::testing::Values(AttackCase{"Pemukul", "G7"}, AttackCase{"Penendang", "G8"},
                                           AttackCase{"Pelempar", "G9"}, AttackCase{"IlmuMantap", "G10"}));

TEST_F(Bocil, an_attack_that_never_calls_reset_attack_is_the_last) {
  loadKid({{"Pemberani", true}, {"JedaNyerang", 1}});
  kid().SiapNyerang(true);
  steps(1);
  // Going back to G0 without calling `ResetAttack` leaves the kid in its attack. Five seconds at
  // an interval of 1 s leave room for several more attacks, yet the pose stays G0.
  kid().PanggilAnimasi(0);
  wait(5);
  EXPECT_TRUE(kid().Attack);
  EXPECT_EQ(playing(), "G0");
  EXPECT_FLOAT_EQ(kid().ss, 0);
}

TEST_F(Bocil, a_throw_flies_along_the_kids_facing_and_turns_toward_its_target) {
  loadKid({{"CepatTembakan", 100}, {"TinggiTembakan", 50}});
  kid().SpawnPeluru(0);
  hantu::Ref<hantu::SceneObject> shot = kid().gg;
  ASSERT_TRUE(shot);
  // Read before any step, while the clone is still exactly at the launch point.
  EXPECT_NEAR(distance(shot->transform().position(), object("Bocil/Tangan").transform().position()), 0, 1e-4f);
  EXPECT_TRUE(hantu::Tween::isTweening(*shot)) << "the sensor sees the player";
  steps(1);
  const Vec3 v = shot->getComponent<hantu::Rigidbody>()->velocity();
  EXPECT_LT(v.z, -1) << "pushed south, the way the kid faces";
  EXPECT_GT(v.y, 0.5f);
  EXPECT_NEAR(v.x, 0, 1e-3f);
  // Together with the step above, slightly more than the 5 s lifetime of a throw.
  wait(5.1f);
  EXPECT_FALSE(shot) << "gone 5 s after the throw";
}

TEST_F(Bocil, a_throw_with_no_target_still_flies_and_does_not_turn) {
  // The null replaces the sensor path that `loadKid` fills in, so there is no target to turn
  // toward.
  loadKid({{"sensor", nullptr}});
  kid().SpawnPeluru(0);
  hantu::Ref<hantu::SceneObject> shot = kid().gg;
  ASSERT_TRUE(shot);
  EXPECT_FALSE(hantu::Tween::isTweening(*shot));
  steps(1);
  EXPECT_LT(shot->getComponent<hantu::Rigidbody>()->velocity().z, -1);
}

TEST_F(Bocil, designer_lists_shorter_than_the_id_are_reported_once_and_skipped) {
  writeAsset("templates/Batu.json", json({{"name", "Batu"}}).dump());
  // Two things to throw but one launch point, so id 1 fits the first list and runs past the
  // second. The animation list is empty, so no id fits it.
  loadKid({{"ObjLempar", {{{"template", "Sandal"}}, {{"template", "Batu"}}}}, {"NamaAnimasi", json::array()}});
  kid().SpawnPeluru(1);  // no launch point 1
  kid().SpawnPeluru(1);
  EXPECT_EQ(logged("TmptLempar"), 1);
  // Gives id 1 a launch point, which lets the throw get as far as the missing rigid body.
  kid().TmptLempar.push_back(kid().TmptLempar[0]);
  kid().SpawnPeluru(1);
  EXPECT_TRUE(kid().gg) << "a throw without a rigid body is still cloned";
  EXPECT_TRUE(log.contains("'Batu' has no rigid body"));
  kid().PanggilAnimasi(3);
  kid().PanggilAnimasi(3);
  EXPECT_EQ(logged("NamaAnimasi"), 1);
}

TEST_F(Bocil, a_leap_ends_half_a_unit_short_of_the_target) {
  loadKid();
  kid().LoncatKeMusuh();
  wait(0.7f);
  Vec3 gap = object("Bocil").transform().position() - object("Player").transform().position();
  // The gap is measured on the ground plane, so a difference in height does not count toward the
  // half unit.
  gap.y = 0;
  EXPECT_NEAR(gap.length(), 0.5f, 0.1f);
}
