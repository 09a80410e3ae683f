// The boss's health: damage by tag from real trigger contacts, knocks, named sounds, the bar,
// and the defeat that grants the score once and removes the whole boss.
#include "BossFixture.h"
#include "enemies/DataDmg.h"
#include "enemies/SIstemInfoDarah.h"
#include "enemies/SistemSpawnArea.h"
#include "game/GameSystem.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"
#include "TestSupport.h"

using namespace game;
using namespace game::test;
using hantu::Vec3;
using nlohmann::json;

namespace {

constexpr float kStep = 0.02f;  // one physics step per frame

// Parked at x = 40, far from the boss, and without gravity, so it touches nothing until hit()
// moves it.
json shot(const std::string& name, const std::string& tag) {
  return {{"name", name},
          {"tag", tag},
          {"position", {40, 1, 0}},
          {"components",
           json::array({{{"type", "Rigidbody"}, {"useGravity", false}},
                        {{"type", "SphereCollider"}, {"radius", 0.2}, {"isTrigger", true}}})}};
}

// Starts inactive so that a test can see a hit switch it on. The component finds its labels by
// path, so the child names must match "Bar/Nama" and "Bar/Darah".
json bar() {
  auto label = [](const std::string& n) {
    return json{{"name", n}, {"components", json::array({{{"type", "RectTransform"}}, {{"type", "Text"}}})}};
  };
  return {{"name", "Bar"},
          {"active", false},
          {"components", json::array({{{"type", "Canvas"}},
                                      {{"type", "SIstemInfoDarah"}, {"TeksNama", "Bar/Nama"}, {"TeksDarah", "Bar/Darah"}}})},
          {"children", json::array({label("Nama"), label("Darah")})}};
}

std::shared_ptr<hantu::AudioClip> sound(const std::string& name) {
  return hantu::AudioClip::fromFile(std::string(HANTU_SOURCE_DIR) + "/assets/sounds/" + name + ".wav", name);
}

using hantu::test::expectNear;
// Tolerance of the comparisons below.
constexpr float kNear = 0.01f;

DataDmgs rule(const std::string& tag, int damage) {
  DataDmgs r;
  r.NamaTag = tag;
  r.CustomDmg = damage;
  return r;
}

}  // namespace

// Runs the health component against rules that each test fills in. SetUp leaves the rule object
// empty and shares it with the boss, and the hooks append to `heard`, so one comparison checks
// both which hooks fired and in what order.
class BossHealth : public BossFixture {
 protected:
  void SetUp() override {
    // Two empty spawn areas (cap 0), one of them switched off, for the recount at defeat.
    json area = {{"name", "Area"}, {"components", json::array({{{"type", "SistemSpawnArea"}}})}};
    json areaOff = area;
    areaOff["name"] = "AreaMati";
    areaOff["active"] = false;
    // Two Ludah shots let one step deliver two hits; the Kaget shot carries the startle tag.
    loadBoss({}, json::array({shot("Ludah1", "Ludah"), shot("Ludah2", "Ludah"), shot("Kaget", "Kaget"), bar(), area,
                              areaOff}));
    rules = std::make_shared<DataDmg>();
    health().SistemDamage = rules;
    health().InfoDarah.InfoObject = object("Bar").getComponent<SIstemInfoDarah>();
    // Raung is listed twice so that playing it by name must start two sounds.
    health().SuaraAnimasi = {{"Kena", {sound("hit")}}, {"Mati", {sound("death")}}, {"Raung", {sound("roar")}},
                             {"Raung", {sound("roar")}}};
    // The tag is read inside the hook, so the record holds its value at that moment; the boss may
    // be removed before the test reads `heard`.
    health().OnDarahHabis.addListener([this] { heard.push_back("OnDarahHabis " + object("Boss/Badan").tag()); });
    health().OnMati.addListener([this] { heard.push_back("OnMati"); });
    health().OnTerkenaHit.addListener([this] { heard.push_back("OnTerkenaHit"); });
    health().OnKaget.addListener([this] { heard.push_back("OnKaget"); });
  }

  // Puts shots inside the boss's volume; their entries come with the next physics step.
  void hit(std::initializer_list<const char*> shots) {
    // The centre of the Badan box: boss at (0, 0, 20) plus the child's offset (0, 1.5, 0). All
    // shots move before the single step, so their entries fall in the same frame.
    for (const char* s : shots) object(s).transform().setPosition({0, 1.5f, 20});
    frames(1, kStep);
  }
  // Counted on the Hub's source, which is not part of the boss, so the number can still be read
  // after a defeat removes it.
  size_t sounds() { return object("Hub").getComponent<hantu::AudioSource>()->soundsPlaying(); }

  std::shared_ptr<DataDmg> rules;
  std::vector<std::string> heard;
};

TEST_F(BossHealth, a_tick_removes_health_raises_the_hit_hook_and_plays_the_hit_sound) {
  // Only the rule whose tag matches applies: 300 - 30 = 270, while the Batu rule would take 99.
  rules->DamageFixed = {rule("Ludah", 30), rule("Batu", 99)};
  hit({"Ludah1"});
  EXPECT_EQ(health().Darah, 270);
  EXPECT_EQ(heard, std::vector<std::string>{"OnTerkenaHit"});
  EXPECT_EQ(sounds(), 1u);
}

TEST_F(BossHealth, two_hits_in_one_frame_at_zero_grant_the_score_once) {
  // The first shot brings 20 to 0 and the second arrives in the same step. A score granted twice
  // or doubled by the player would read 1000 instead of 500.
  health().Darah = 20;
  health().DataScore = 500;
  player().DoubleScore = 2;  // the boss's score is not multiplied
  rules->DamageFixed = {rule("Ludah", 20)};
  // The Ref turns false once the object is destroyed, where a plain reference would dangle.
  hantu::Ref<hantu::SceneObject> boss(object("Boss"));
  hit({"Ludah1", "Ludah2"});
  EXPECT_EQ(hub().DataScore, 500);
  // One hit hook: the second tick was ignored (the boss is gone by now, at the frame's end).
  EXPECT_EQ(heard, (std::vector<std::string>{"OnTerkenaHit", "OnDarahHabis Untagged", "OnMati"}));
  frames(1, kStep);
  EXPECT_FALSE(boss) << "the whole boss is removed";
}

TEST_F(BossHealth, defeat_leaves_its_effect_world_aligned_at_the_offset_and_plays_the_defeat_sound) {
  rules->DamageFixed = {rule("Ludah", 300)};
  hantu::SceneObject& effect = world.createDetached("Asap");
  world.markTemplate(effect);
  health().SpawnerMati = &effect;
  health().OffsetSpawn = {0, 2, 1};
  hit({"Ludah1"});
  hantu::SceneObject* smoke = nullptr;
  for (hantu::SceneObject* r : world.roots())
    if (r->name() == "Asap") smoke = r;
  ASSERT_NE(smoke, nullptr);
  // Body (0, 1.5, 20) plus offset (0, 2, 1), added along world axes. Turned with the boss, which
  // faces south, the offset would give z = 19.
  expectNear(smoke->transform().position(), Vec3(0, 3.5f, 21), kNear);
  EXPECT_EQ(smoke->transform().rotation(), hantu::Quat::identity()) << "not turned as the boss is";
  EXPECT_EQ(sounds(), 2u) << "the hit and the defeat";
  EXPECT_EQ(hub().DataScore, 100);
}

TEST_F(BossHealth, without_a_defeat_effect_it_still_sounds_scores_and_goes) {
  rules->DamageFixed = {rule("Ludah", 300)};
  hantu::Ref<hantu::SceneObject> boss(object("Boss"));
  hit({"Ludah1"});
  EXPECT_EQ(sounds(), 2u);
  EXPECT_EQ(hub().DataScore, 100);
  frames(1, kStep);
  EXPECT_FALSE(boss);
}

TEST_F(BossHealth, defeat_asks_the_spawn_areas_on_active_objects_to_recount) {
  // Each area still counts an enemy that is gone; a recount forgets it half a second later.
  SistemSpawnArea* areas[] = {object("Area").getComponent<SistemSpawnArea>(),
                              object("AreaMati").getComponent<SistemSpawnArea>()};
  for (SistemSpawnArea* a : areas) a->_DataMusuh = {DataMusuh{0, {}}};
  rules->DamageFixed = {rule("Ludah", 300)};
  hit({"Ludah1"});
  // 30 steps of 0.02 s are 0.6 s, just past the half-second recount.
  frames(30, kStep);
  EXPECT_TRUE(areas[0]->_DataMusuh.empty()) << "the active area recounted";
  EXPECT_EQ(areas[1]->_DataMusuh.size(), 1u) << "the switched-off area was not asked";
}

TEST_F(BossHealth, a_knock_and_a_stun_only_knock_it_back) {
  DataDmgs both = rule("Ludah", 10);
  both.Knock = true;
  both.MegaKnock = true;
  both.CustomKnock = 6;
  rules->DamageFixed = {both};
  hit({"Ludah1"});
  EXPECT_EQ(health().Darah, 290);
  frames(5, kStep);
  EXPECT_GT(bossPosition().z, 20.1f) << "pushed away from its own forward (south), so north";
  // No frame passes before the velocity is read, so the knock must act within the call itself.
  health().CustomKnocked(4);
  Vec3 v = object("Boss").getComponent<hantu::Rigidbody>()->velocity();
  EXPECT_GT(v.z, 3.5f);
}

TEST_F(BossHealth, the_startle_tag_raises_its_hook_after_the_rules) {
  rules->DamageFixed = {rule("Kaget", 5)};
  hit({"Kaget"});
  EXPECT_EQ(heard, (std::vector<std::string>{"OnTerkenaHit", "OnKaget"}));
}

TEST_F(BossHealth, staying_inside_ticks_at_the_rules_interval) {
  DataDmgs burn = rule("Ludah", 1);
  burn.WaktuOvertime = 0.1f;
  rules->DamageOverTime = {burn};
  hit({"Ludah1"});
  frames(50, kStep);  // a second of stay: a tick every 5 or 6 steps of 0.02 s
  // At 1 damage a tick, 50 steps give 8 ticks at 6 steps each or 10 at 5, hence 292 down to 290.
  EXPECT_LE(health().Darah, 292);
  EXPECT_GE(health().Darah, 290);
}

TEST_F(BossHealth, sounds_by_name_play_every_group_of_that_name) {
  // No group has this name, so the request plays nothing.
  health().v_Suara("Sunyi");
  EXPECT_EQ(sounds(), 0u);
  health().v_Suara("Raung");
  EXPECT_EQ(sounds(), 2u);
}

TEST_F(BossHealth, a_hit_shows_the_bar_with_the_name_and_the_effect) {
  hantu::SceneObject& pull = world.createDetached("Tarik");
  world.markTemplate(pull);
  player().Obj_Tarik_Musuh = &pull;
  // 180 of a MaxHP of 300 makes the label read "180 / 300". Calling Hitted() directly shows the
  // bar without a contact or any damage, and v_Reset() then refills to MaxHP.
  health().Darah = 180;
  health().Hitted();
  EXPECT_TRUE(object("Bar").activeSelf());
  EXPECT_EQ(object("Bar/Nama").getComponent<hantu::Text>()->text(), "Kalong Wewe");
  EXPECT_EQ(object("Bar/Darah").getComponent<hantu::Text>()->text(), "180 / 300");
  EXPECT_EQ(object("Bar").getComponent<SIstemInfoDarah>()->TimerSaatIni, 5);
  bool cloned = false;
  for (hantu::SceneObject* r : world.roots()) cloned |= r->name() == "Tarik";
  EXPECT_TRUE(cloned);
  health().v_Reset();
  EXPECT_EQ(health().Darah, 300);
}

TEST_F(BossHealth, a_target_point_half_a_unit_toward_the_boss_never_past_it) {
  // From z = 10 toward the boss at z = 20, half a unit gives 10.5. At a distance of 0.2 the same
  // step would overshoot, so the result is the boss's own position.
  object("Ludah1").transform().setPosition({0, 1.5f, 10});
  Vec3 me = object("Boss/Badan").transform().position();
  expectNear(health().TargetOffset(object("Ludah1").transform()), Vec3(0, me.y, 10.5f), 0.01f);
  object("Ludah1").transform().setPosition(me + Vec3{0, 0, 0.2f});
  EXPECT_EQ(health().TargetOffset(object("Ludah1").transform()), me) << "nearer than 0.5: itself";
  float r = health().v_GetRandom();
  EXPECT_GE(r, 20);
  EXPECT_LE(r, 50);
}
