// The shared damage walk, on a small target that records what the walk asks of it, with real
// physics contacts: a tagged shot flies into the target's trigger volume.
#include "game/GameFixture.h"
#include "enemies/DamageRules.h"
#include "enemies/DataDmg.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/render/TextMesh3D.h"

using namespace game;
using namespace game::test;
using hantu::Vec3;
using nlohmann::json;

namespace {

// Drives the damage rules through a target that records what they ask of it. Entering the target's
// trigger runs the fixed rules and staying inside runs the over-time rules, both through the
// DamageTarget calls that UjiSasaran answers. health() and overTimeTimer() hand out references, so
// the walk changes Darah and s in place, and s outlives a single contact. DamageWalk loads one
// target and two parked shots; each test fills the shared rules, moves a shot in with enter() and
// counts physics steps.
class UjiSasaran : public hantu::Component, public DamageTarget {
 public:
  std::shared_ptr<DataDmg> rules;
  int Darah = 100;
  float s = 0;
  bool stopsAtZero = false;
  std::vector<float> knocks;
  int stuns = 0, hits = 0, checks = 0;
  std::vector<int> healthAtHit;

  void onTriggerEnter(hantu::Collider& other) override { applyFixedRules(*this, *rules, other.object()); }
  void onTriggerStay(hantu::Collider& other) override { applyOverTimeRules(*this, *rules, other.object()); }

  hantu::Component& damageOwner() override { return *this; }
  bool acceptsHits() const override { return !stopsAtZero || Darah > 0; }
  int& health() override { return Darah; }
  float& overTimeTimer() override { return s; }
  void knock(float force) override { knocks.push_back(force); }
  void stun() override { ++stuns; }
  hantu::AudioSource* ownSoundSource() override { return object().getComponent<hantu::AudioSource>(); }
  std::shared_ptr<hantu::AudioClip> hitSound() override { return hit; }
  void raiseHit() override {
    ++hits;
    // Stores health as the hook finds it: {90, 85} after ticks of 10 and 5 shows that damage is
    // taken off before the hook is raised.
    healthAtHit.push_back(Darah);
  }
  void checkDefeat() override { ++checks; }

  std::shared_ptr<hantu::AudioClip> hit;
};

HANTU_COMPONENT(UjiSasaran) {}

std::shared_ptr<hantu::AudioClip> sound(const std::string& name) {
  return hantu::AudioClip::fromFile(std::string(HANTU_SOURCE_DIR) + "/assets/sounds/" + name + ".wav", name);
}

// Fields not set here keep their defaults, which the tests rely on: no flag is on and
// WaktuOvertime is 0.
DataDmgs rule(const std::string& tag, int damage) {
  DataDmgs r;
  r.NamaTag = tag;
  r.CustomDmg = damage;
  return r;
}

json shot(const std::string& name, const std::string& tag, Vec3 at) {
  return {{"name", name},
          {"tag", tag},
          {"position", {at.x, at.y, at.z}},
          {"components",
           json::array({{{"type", "Rigidbody"}, {"useGravity", false}},
                        {{"type", "SphereCollider"}, {"radius", 0.2}, {"isTrigger", true}}})}};
}

constexpr float kStep = 0.02f;  // one physics step per frame

}  // namespace

class DamageWalk : public GameFixture {
 protected:
  // The target's box spans x 19 to 21 and the shots wait at x 30, so nothing touches until a test
  // moves one. The popup is a marked template, so popupTexts() does not list it. The target shares
  // the rules object, so a list that a test assigns later reaches it.
  void SetUp() override {
    load(json::array({{{"name", "Sasaran"},
                       {"position", {20, 1, 0}},
                       {"components",
                        json::array({{{"type", "BoxCollider"}, {"size", {2, 2, 2}}, {"isTrigger", true}},
                                     {{"type", "AudioSource"}, {"playOnAwake", false}}})}},
                      shot("Ludah", "Ludah", {30, 1, 0}), shot("Ludah2", "Ludah", {30, 1, 4})}));
    rules = std::make_shared<DataDmg>();
    hantu::SceneObject& popup = world.createDetached("Angka");
    popup.transform().setLocalPosition({0, 2, 0});
    popup.addComponent<hantu::TextMesh3D>();
    world.markTemplate(popup);
    rules->TeksDamage = &popup;
    target = &object("Sasaran").addComponent<UjiSasaran>();
    target->rules = rules;
    target->hit = sound("hit");
  }
  // A jump, not a flight; the contact is noticed only by the next physics step, so a steps() call
  // has to follow.
  void enter(const std::string& name) { object(name).transform().setPosition({20, 1, 0}); }
  void leave(const std::string& name) { object(name).transform().setPosition({30, 1, 0}); }
  void steps(int n) { frames(n, kStep); }
  std::vector<std::string> popupTexts() const {
    std::vector<std::string> shown;
    for (hantu::TextMesh3D* t : world.findComponents<hantu::TextMesh3D>()) shown.push_back(t->text);
    return shown;
  }

  std::shared_ptr<DataDmg> rules;
  UjiSasaran* target = nullptr;
};

TEST_F(DamageWalk, two_fixed_rules_with_one_tag_both_tick_on_one_entry) {
  rules->DamageFixed = {rule("Ludah", 10), rule("Batu", 99), rule("Ludah", 5)};
  enter("Ludah");
  steps(1);
  EXPECT_EQ(target->Darah, 85);
  EXPECT_EQ(target->healthAtHit, (std::vector<int>{90, 85})) << "in list order, the hook after each tick";
  EXPECT_EQ(target->checks, 2);
  EXPECT_EQ(popupTexts(), (std::vector<std::string>{"10", "5"}));
  EXPECT_EQ(object("Hub").getComponent<hantu::AudioSource>()->soundsPlaying(), 2u) << "the hit sound once per tick";
  steps(5);
  EXPECT_EQ(target->Darah, 85) << "staying inside does not repeat fixed rules";
}

TEST_F(DamageWalk, health_is_not_clamped_and_the_walk_stops_when_the_target_no_longer_takes_hits) {
  target->stopsAtZero = true;
  // 8 - 10 leaves -2, at which acceptsHits() turns false, and the second rule takes nothing.
  target->Darah = 8;
  rules->DamageFixed = {rule("Ludah", 10), rule("Ludah", 10)};
  enter("Ludah");
  steps(1);
  EXPECT_EQ(target->Darah, -2) << "the first tick overkills; the second is ignored";
  EXPECT_EQ(target->hits, 1);
}

TEST_F(DamageWalk, each_flag_of_a_rule_does_its_own_step) {
  // One effect per rule, so each can be traced to its own rule. The count of 1 on the target's
  // source also shows that the two rules without a CustomSound did not play there.
  DataDmgs knock = rule("Ludah", 1);
  knock.Knock = true;
  knock.CustomKnock = 12;
  DataDmgs stun = rule("Ludah", 1);
  stun.MegaKnock = true;
  DataDmgs loud = rule("Ludah", 1);
  loud.CustomSound = sound("roar");
  rules->DamageFixed = {knock, stun, loud};
  enter("Ludah");
  steps(1);
  EXPECT_EQ(target->knocks, (std::vector<float>{12}));
  EXPECT_EQ(target->stuns, 1);
  EXPECT_EQ(object("Sasaran").getComponent<hantu::AudioSource>()->soundsPlaying(), 1u) << "the rule's own sound, on the target";
  frames(1);
  EXPECT_NE(world.findByPath("Ludah"), nullptr) << "without ObjectAutoHancur the shot stays";
}

TEST_F(DamageWalk, object_auto_hancur_destroys_the_shot_after_its_damage) {
  DataDmgs r = rule("Ludah", 7);
  r.ObjectAutoHancur = true;
  rules->DamageFixed = {r};
  enter("Ludah");
  steps(1);
  EXPECT_EQ(target->Darah, 93);
  EXPECT_EQ(world.findByPath("Ludah"), nullptr);
}

TEST_F(DamageWalk, over_time_ticks_at_its_interval_and_the_timer_carries_over_between_contacts) {
  DataDmgs r = rule("Ludah", 1);
  r.WaktuOvertime = 0.09f;  // the fifth step of 0.02 s reaches it
  rules->DamageOverTime = {r};
  enter("Ludah");
  steps(1);  // the entry step is not a stay
  // Stays add 0.02 each: four make 0.08, the fifth 0.10, which passes 0.09. The tick sets the
  // timer to 0 and drops the excess, so 30 stays are 6 ticks, and three more leave 0.06.
  steps(30);
  EXPECT_EQ(target->Darah, 94) << "30 steps inside, a tick every 5";
  steps(3);
  leave("Ludah");
  steps(5);
  EXPECT_EQ(target->Darah, 94);
  EXPECT_NEAR(target->s, 0.06f, 1e-5f) << "the timer keeps what the contact left";
  enter("Ludah");
  steps(1);
  // 0.06 + 0.02 + 0.02 = 0.10, past 0.09. The step before this is the entry and adds nothing.
  steps(2);
  EXPECT_EQ(target->Darah, 93) << "two more stays complete the interval";
}

TEST_F(DamageWalk, two_objects_inside_feed_the_one_timer) {
  DataDmgs r = rule("Ludah", 1);
  r.WaktuOvertime = 0.09f;
  rules->DamageOverTime = {r};
  enter("Ludah");
  // Half a unit above the first shot, so the two spheres of radius 0.2 stay apart while both lie
  // inside the box.
  object("Ludah2").transform().setPosition({20, 1.5f, 0});
  steps(1);
  steps(30);
  EXPECT_EQ(target->Darah, 88) << "60 stays, a tick every 5";
}

TEST_F(DamageWalk, waktu_overtime_zero_ticks_every_physics_step) {
  // Ten stays at 2 each take 20; the entry step takes nothing.
  rules->DamageOverTime = {rule("Ludah", 2)};
  enter("Ludah");
  steps(1);
  steps(10);
  EXPECT_EQ(target->Darah, 80);
  EXPECT_FLOAT_EQ(target->s, 0);
}

TEST_F(DamageWalk, object_auto_hancur_on_an_over_time_rule_takes_the_staying_object_at_its_first_tick) {
  DataDmgs r = rule("Ludah", 4);
  r.WaktuOvertime = 0.05f;
  r.ObjectAutoHancur = true;
  rules->DamageOverTime = {r};
  enter("Ludah");
  steps(1);
  // The third stay brings the timer to 0.06, the first value past 0.05, so the only tick falls on
  // the last of these steps.
  steps(3);
  EXPECT_EQ(target->Darah, 96);
  EXPECT_EQ(world.findByPath("Ludah"), nullptr);
  steps(10);
  EXPECT_EQ(target->Darah, 96);
}

TEST_F(DamageWalk, an_untagged_or_other_tag_does_nothing) {
  rules->DamageFixed = {rule("Ludah", 10)};
  rules->DamageOverTime = {rule("Ludah", 10)};
  object("Ludah").setTag("ludah");  // tags compare exactly
  enter("Ludah");
  steps(10);
  EXPECT_EQ(target->Darah, 100);
  EXPECT_TRUE(popupTexts().empty());
}
