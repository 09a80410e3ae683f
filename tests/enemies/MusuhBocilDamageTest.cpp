// What hurts the kid and what ends it: its damage rules through real trigger contacts, knock and
// stun by temperament, the bar, the defeated state, and the final defeat with its score, its
// hook, its removal and the spawn areas' recount.
#include "MusuhBocilFixture.h"
#include "enemies/SistemSpawnArea.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"

using namespace game;
using namespace game::test;
using hantu::Vec3;
using nlohmann::json;

namespace {

// Takes `extra` by value and writes the tag and damage last, so those two win over the same keys
// in `extra` and the caller's object stays untouched.
json rule(const std::string& tag, int damage, json extra = json::object()) {
  extra["NamaTag"] = tag;
  extra["CustomDmg"] = damage;
  return extra;
}

// Keeps the rules in the order given, which matters when two of them match the same tag, as in the
// test of a kid defeated by the first rule.
json rules(const std::vector<json>& fixed) {
  json list = json::array();
  for (const json& r : fixed) list.push_back(r);
  return {{"type", "DataDmg"}, {"DamageFixed", list}};
}

}  // namespace

class BocilDamage : public MusuhBocilFixture {
 protected:
  // One complete contact: the prop goes in, a step lets physics notice it, then it leaves and a
  // second step registers the exit. Without that last step the next hit would not be a new entry.
  // Values read after `hit` are thus two steps after the prop was moved in.
  void hit(const std::string& tag) {
    touch(tag);
    steps(1);
    untouch();
    steps(1);
  }
  // Counts the kid's hooks: OnDarahHabis, OnMati.
  void countHooks() {
    // Needs a loaded kid, so it must follow `loadKid`. The counters are fixture members, fresh for
    // each test.
    kid().OnDarahHabis.addListener([this] { ++habis; });
    kid().OnMati.addListener([this] { ++mati; });
  }
  int habis = 0, mati = 0;
};

TEST_F(BocilDamage, overkill_shows_below_zero_and_the_defeat_hook_is_raised_once) {
  // Two hits of 60 take the kid from 100 to 40 and then to -20, so the number is not clamped at
  // zero. The event entry has the hit call `Hitted` on the kid, as a scene would wire it.
  loadKid({{"SistemDamage", rules({rule("Ludah", 60)})}, {"OnTerkenaHit", {{{"target", "Bocil"}, {"call", "Hitted"}}}}});
  countHooks();
  hit("Ludah");
  EXPECT_EQ(kid().Darah, 40);
  // The fixture loads the bar inactive, so finding it active means that the hit brought it up.
  EXPECT_TRUE(object("Bar").activeSelf());
  hit("Ludah");
  EXPECT_EQ(kid().Darah, -20);
  EXPECT_EQ(object("Bar/Darah").getComponent<hantu::Text>()->text(), "-20 / 100");
  EXPECT_EQ(habis, 1);
  EXPECT_TRUE(kid().Meninggoy);
  EXPECT_EQ(kid().object().tag(), "Untagged");
  EXPECT_EQ(playing(), "G0") << "no defeat animation of its own; the scene plays one on the hook";
  hit("Ludah");
  EXPECT_EQ(kid().Darah, -20) << "a defeated kid takes no more hits";
  // Health is still below zero here, so checking it again would raise the hook a second time if
  // the defeat were not remembered.
  kid().CheckDarah();
  EXPECT_EQ(habis, 1);
}

TEST_F(BocilDamage, when_the_first_of_two_rules_defeats_the_kid_the_second_is_ignored) {
  // Both rules match the same contact. The first takes 50 to 0; had the second applied as well,
  // the kid would end at -7.
  loadKid({{"Darah", 50}, {"SistemDamage", rules({rule("Ludah", 50), rule("Ludah", 7)})}});
  hit("Ludah");
  EXPECT_EQ(kid().Darah, 0);
}

TEST_F(BocilDamage, a_tagged_kaget_that_also_hurts_damages_first_then_startles) {
  // The tag "Kaget" does double duty here: it matches a damage rule and it is also what startles
  // the kid.
  loadKid({{"SistemDamage", rules({rule("Kaget", 30)})}});
  hit("Kaget");
  EXPECT_EQ(kid().Darah, 70);
  EXPECT_TRUE(kid().Kaget);
}

TEST_F(BocilDamage, a_tagged_kaget_that_defeats_does_not_startle) {
  // Health equals the damage, so the same contact that could startle the kid defeats it first.
  loadKid({{"Darah", 30}, {"SistemDamage", rules({rule("Kaget", 30)})}});
  hit("Kaget");
  EXPECT_TRUE(kid().Meninggoy);
  EXPECT_FALSE(kid().Kaget) << "a defeated kid is not startled";
}

// The first three flags are the set-up: temperament, whether an attack is under way, and whether
// the rule has MegaKnock. The last two are the expected outcome.
struct KnockCase {
  const char* name;
  bool brave, attacking, mega;
  bool pushed, stunned;
};

class BocilKnock : public BocilDamage, public ::testing::WithParamInterface<KnockCase> {};

TEST_P(BocilKnock, knock_and_stun_are_for_brave_kids_and_the_rest_of_the_tick_still_applies) {
  const KnockCase& c = GetParam();
  json r = rule("Pukul", 10, {{"Knock", true}, {"CustomKnock", 5}, {"MegaKnock", c.mega}});
  loadKid({{"Pemberani", c.brave}, {"SistemDamage", rules({r})}});
  // Set directly after the load, so the case does not depend on the timing of a real attack.
  kid().Attack = c.attacking;
  hit("Pukul");
  // Checked before the case split, because the damage of 10 applies whether or not the kid is
  // pushed or stunned.
  EXPECT_EQ(kid().Darah, 90);
  const Vec3 v = body().getComponent<hantu::Rigidbody>()->velocity();
  if (c.pushed) {
    EXPECT_GT(v.z, 1) << "pushed backwards from its facing (it faces south)";
    // A mega knock ends in the "Stunned" state, checked further down, so the knock animation G6 is
    // expected only from an ordinary push.
    if (!c.mega) {
      EXPECT_EQ(playing(), "G6");
    }
  } else {
    EXPECT_NEAR(v.length(), 0, 1e-3f);
  }
  EXPECT_EQ(kid().Knocked, c.stunned);
  if (c.stunned) {
    EXPECT_EQ(playing(), "Stunned");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BocilKnock,
                         ::testing::Values(KnockCase{"TimidNotPushed", false, false, false, false, false},
                                           KnockCase{"BravePushed", true, false, false, true, false},
                                           KnockCase{"BraveAttackingNotPushed", true, true, false, false, false},
                                           KnockCase{"TimidNotStunned", false, false, true, false, false},
                                           KnockCase{"BraveStunned", true, false, true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BocilDamage, a_knock_pushes_the_walking_body_back_and_it_walks_kinematic_once_the_push_is_spent) {
  json r = rule("Pukul", 10, {{"Knock", true}, {"CustomKnock", 8}});
  loadKid({{"Pemberani", true}, {"SistemDamage", rules({r})}});
  auto* rb = body().getComponent<hantu::Rigidbody>();
  // Gives the agent time to take over the body, so the test starts from a kinematic, walking kid
  // and the later change to dynamic means something.
  steps(2);
  EXPECT_TRUE(rb->isKinematic) << "its agent drives it";
  // Taken before the hit, as the reference for both distance checks below.
  const float z0 = body().transform().position().z;
  hit("Pukul");
  EXPECT_FALSE(rb->isKinematic);
  EXPECT_NEAR(rb->velocity().z, 8, 0.5f) << "the whole push (mass 1), backwards from its facing (south)";
  // Ten steps are 0.2 s, in which a speed of 8 covers at most 1.6 units, so more than 1 is
  // expected even with some braking.
  steps(10);
  EXPECT_GT(body().transform().position().z, z0 + 1) << "physics moves it back";
  wait(3);
  EXPECT_TRUE(rb->isKinematic) << "braked by its agent, it walks again";
  // The resting place is recorded only after the body is kinematic again; any leftover speed would
  // show up as drift over the next 20 steps.
  const float rested = body().transform().position().z;
  EXPECT_GT(rested, z0 + 2);
  steps(20);
  EXPECT_NEAR(body().transform().position().z, rested, 1e-3f) << "nothing left of the push";
  hit("Pukul");
  EXPECT_NEAR(rb->velocity().z, 8, 0.5f) << "a second knock starts from standing again";
}

TEST_F(BocilDamage, a_kid_whose_body_has_no_agent_keeps_it_dynamic) {
  // Uses the component defaults alone on a body without a NavAgent. `loadKid` still builds the
  // usual kid, and `kid()` refers to that one, so this second kid is looked up by name.
  json lepas = defaults();
  lepas["Pemberani"] = true;
  loadKid({}, json::array({{{"name", "Lepas"},
                            {"position", {5, 1, 5}},
                            {"components", json::array({{{"type", "Rigidbody"}, {"useGravity", false}},
                                                         {{"type", "SphereCollider"}, {"radius", 0.3}},
                                                         lepas})}}}));
  steps(2);
  auto* rb = object("Lepas").getComponent<hantu::Rigidbody>();
  EXPECT_FALSE(rb->isKinematic);
  // Called directly and read without a step in between, so the speed is exactly the knock of 3,
  // with no braking or contact involved.
  object("Lepas").getComponent<MusuhBocil>()->CustomKnockedLangsung(3);
  EXPECT_NEAR(rb->velocity().length(), 3, 1e-3f);
}

// `kali` goes into the player's `DoubleScore`, `dataScore` is the kid's own worth, and `granted`
// is the expected gain.
struct ScoreCase {
  float kali;
  int dataScore, granted;
};

class BocilScore : public BocilDamage, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(BocilScore, defeat_grants_the_truncated_product_raises_on_mati_and_removes_the_kid) {
  // Loaded with a separate body, so that the last check can tell removal of the whole body from
  // removal of the child alone.
  loadKid({{"DataScore", GetParam().dataScore}}, json::array(), true);
  countHooks();
  player().DoubleScore = GetParam().kali;
  // Comparing against the score beforehand keeps the test independent of what the hub starts with.
  const int before = hub().DataScore;
  // A `Ref` turns empty once its object is destroyed, so it can still be asked after the removal,
  // when the fixture's raw kid pointer must not be used.
  hantu::Ref<hantu::SceneObject> bodyRef(object("Bocil"));
  kid().Kalah();
  EXPECT_EQ(hub().DataScore - before, GetParam().granted);
  EXPECT_EQ(mati, 1);
  steps(1);
  EXPECT_FALSE(bodyRef) << "the body goes with the kid";
}

// The row with 33 separates truncation from rounding: 1.5 times 33 is 49.5, which must give 49 and
// not 50.
INSTANTIATE_TEST_SUITE_P(Table, BocilScore,
                         ::testing::Values(ScoreCase{1, 100, 100}, ScoreCase{1.5f, 100, 150}, ScoreCase{1.5f, 33, 49},
                                           ScoreCase{1, 0, 0}));

TEST_F(BocilDamage, a_defeat_asks_every_active_area_to_recount_and_the_freed_point_refills) {
  // The area spawns this fixture's kid's own shape: a bare kid with the component, so it can be
  // defeated.
  writeAsset("templates/UjiBocil.json",
             json({{"name", "UjiBocil"}, {"tag", "Musuh"}, {"components", {{{"type", "MusuhBocil"}, {"Darah", 10}}}}}).dump());
  // With a limit of one enemy and a single spawn point, a new kid can appear only after the
  // defeated one has been struck from the record.
  json area = {{"name", "Area"},
               {"children", {{{"name", "T0"}, {"position", {20, 0, 0}}}}},
               {"components",
                {{{"type", "SistemSpawnArea"},
                  {"BatasMusuh", 1},
                  {"WaktuMuncul", 2},
                  {"LokasiUtama", "Induk"},
                  {"Musuh", {{{"template", "UjiBocil"}}}},
                  {"TempatSpawnMusuh", {"Area/T0"}}}}}};
  loadKid({}, json::array({{{"name", "Induk"}}, area}));
  SistemSpawnArea& spawner = *object("Area").getComponent<SistemSpawnArea>();
  ASSERT_EQ(spawner._DataMusuh.size(), 1u);
  // Held as a `Ref` of its own because the record it comes from is dropped at the recount.
  hantu::Ref<hantu::SceneObject> first = spawner._DataMusuh[0].Musuh;
  first->getComponent<MusuhBocil>()->Kalah();
  // The waits add up to 0.4, 0.6 and 2.6 s after the defeat. The first two bracket the recount at
  // 0.5 s, and the last falls just after the refill due at 2.5 s.
  wait(0.4f);
  EXPECT_EQ(spawner._DataMusuh.size(), 1u) << "the record counts until the recount";
  wait(0.2f);
  EXPECT_TRUE(spawner._DataMusuh.empty());
  wait(2.0f);
  ASSERT_EQ(spawner._DataMusuh.size(), 1u) << "refilled about WaktuMuncul + 0.5 s after the defeat";
  EXPECT_NE(spawner._DataMusuh[0].Musuh.get(), first.get());
}
