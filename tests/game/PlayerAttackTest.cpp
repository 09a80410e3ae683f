/*
 * Checks the player's attacks: which buttons raise which actions, how shots start, fly and expire,
 * how the player turns and leaps towards a target, and which ids are ignored. The tests load a
 * game scene, set the player's fields, call its methods directly and then step time where physics
 * has to act. Shots are cloned from detached objects marked as templates, and the newest one is
 * read from the player's `gg`. Raised actions are recorded as bits in the score.
 */
#include "GameFixture.h"
#include "game/TavroDevSistemCooldown.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"

using namespace game;
using namespace game::test;
using hantu::Vec3;
using nlohmann::json;

namespace {

// A dummy to aim at, tagged as the player's sensor expects.
json dummy(const std::string& name, Vec3 at) {
  // A trigger is noticed by the sensor but blocks neither a leaping player nor a shot.
  return {{"name", name}, {"tag", "Target"}, {"position", {at.x, at.y, at.z}},
          {"components", json::array({{{"type", "BoxCollider"}, {"size", {1, 2, 1}}, {"isTrigger", true}}})}};
}

// Records which attack actions the buttons raise, through the designer hooks.
json recordingActions() {
  // Action i adds 1 << i to the score, so the total names the actions raised: 5 is 1 + 4, actions
  // 0 and 2. This works only while each action is raised at most once, since action 0 twice would
  // look like action 1.
  json actions = json::array();
  for (int i = 0; i < 5; ++i)
    actions.push_back(json::array({{{"target", "Hub"}, {"component", "DapatHadiah"}, {"call", "TambahScore"}, {"arg", 1 << i}}}));
  return actions;
}

}  // namespace

class Attack : public GameFixture {
 protected:
  // The sum of all bits recorded so far; it is not cleared between presses.
  int raised() const { return GameSystem::instance->DataScore; }
};

TEST_F(Attack, buttons_raise_their_actions_and_skill_buttons_start_their_cooldown) {
  load();
  // Recording actions, bound through the loader as scene data would be.
  json fields = {{"Action", recordingActions()}};
  hantu::LoadContext ctx;
  // The hooks name their target "Hub" as text, so the scene must be loaded before this lookup can
  // turn it into an object.
  ctx.findObject = [this](const std::string& p) { return world.findByPath(p); };
  hantu::loadFields(*hantu::Registry::instance().find("TavroDevKontrol3D"), &player(), fields, ctx, {});

  player().Btn_Attack(0);
  EXPECT_EQ(raised(), 1);
  player().Btn_Attack(2);
  EXPECT_EQ(raised(), 1 + 4);
  // Skill buttons count from 1 and cooldown slots from 0, so button 2 starts slot 1.
  EXPECT_FLOAT_EQ(TavroDevSistemCooldown::instance->SkillCDSaatIni[1], 4.0f);

  // During a special animation the basic attack and skills do nothing, and no cooldown starts.
  player().AnimasiCustom = true;
  player().Btn_Attack(0);
  player().Btn_Attack(3);
  EXPECT_EQ(raised(), 5);
  EXPECT_FLOAT_EQ(TavroDevSistemCooldown::instance->SkillCDSaatIni[2], 0.0f);

  // ...but the running attack fires anyway and ends running.
  player().LagiLari = true;
  player().Btn_Attack(0);
  // While running, button 0 raises action 4 (16) in place of action 0, which makes the total 21.
  EXPECT_EQ(raised(), 5 + 16);
  EXPECT_FALSE(player().LagiLari);

  player().Meninggol = true;
  // The special animation is switched off again, so that only death can be holding back the next
  // attack.
  player().AnimasiCustom = false;
  player().Btn_Attack(0);
  EXPECT_EQ(raised(), 21) << "the dead do not attack";
}

TEST_F(Attack, pushed_projectile_flies_from_the_mouth_and_is_gone_after_five_seconds) {
  load();
  hantu::SceneObject& ludah = world.createDetached("Ludah");
  // Without gravity the push alone decides the velocity checked below.
  ludah.addComponent<hantu::Rigidbody>().useGravity = false;
  world.markTemplate(ludah);
  player().Obj_Ludah = ludah;
  player().SpawnPeluru(1);
  ASSERT_TRUE(player().gg);
  // A Ref turns empty when its object is destroyed, so it can still be tested after the shot has
  // gone.
  hantu::Ref<hantu::SceneObject> shot = player().gg;
  EXPECT_NEAR(distance(shot->transform().position(), player().T_Ludah->position()), 0, 1e-4);
  frames(2);
  Vec3 v = shot->getComponent<hantu::Rigidbody>()->velocity();
  EXPECT_NEAR(v.z, 500.0f * 0.02f, 1e-3) << "one continuous push: 500 N over one 0.02 s step on 1 kg";
  // Together with the two frames above this stays just under five seconds; the next 0.2 s crosses
  // the limit.
  seconds(4.9f);
  EXPECT_TRUE(shot);
  seconds(0.2f);
  EXPECT_FALSE(shot);
}

TEST_F(Attack, homing_projectile_flies_to_where_the_target_stood_raised_by_half) {
  load(json::array({dummy("Dummy", {0, 0, 5})}));
  hantu::SceneObject& skill = world.createDetached("Bola");
  skill.addComponent<hantu::Rigidbody>().useGravity = false;
  // An inactive template gives an inactive clone, so the shot is visible only if SpawnAim switches
  // it on.
  skill.setActive(false);
  world.markTemplate(skill);
  player().Skill1 = skill;
  player().SpawnAim(0);
  hantu::Ref<hantu::SceneObject> shot = player().gg;
  ASSERT_TRUE(shot);
  EXPECT_TRUE(shot->activeSelf()) << "the slot-1 clone is activated";
  object("Dummy").transform().setPosition({10, 0, 10});  // moving away does not matter
  seconds(1.05f);
  Vec3 p = shot->transform().position();
  // The aim was fixed at firing: (0, 0, 5) raised by 0.5 is (0, 0.5, 5), not the dummy's new
  // place.
  EXPECT_NEAR(p.x, 0, 1e-3);
  EXPECT_NEAR(p.y, 0.5f, 1e-3);
  EXPECT_NEAR(p.z, 5, 1e-3);
}

TEST_F(Attack, unknown_attack_ids_fire_nothing_and_leave_the_last_shot_alone) {
  load();
  hantu::SceneObject& ludah = world.createDetached("Ludah");
  world.markTemplate(ludah);
  player().Obj_Ludah = ludah;
  // A valid shot comes first, so that `gg` holds something the unknown ids could overwrite. The
  // unchanged object count then shows that no stray clone was made either.
  player().SpawnPeluru(2);
  hantu::SceneObject* last = player().gg.get();
  size_t before = world.objectCount();
  player().SpawnPeluru(7);
  player().SpawnAim(-1);
  EXPECT_EQ(player().gg.get(), last);
  EXPECT_EQ(world.objectCount(), before);
  EXPECT_TRUE(log.contains("attack id 7 has no projectile"));
}

TEST_F(Attack, leaping_stops_short_of_the_target) {
  load(json::array({dummy("Dummy", {0, 1, 4})}));
  // Gravity would pull the player off the line of the leap and spoil the distance measured at the
  // end.
  player().rb->useGravity = false;
  player().LoncatKeMusuh();
  seconds(0.6f);
  Vec3 p = object("Player").transform().position();
  EXPECT_NEAR(distance(p, {0, 1, 4}), 0.9f, 0.05f);
}

TEST_F(Attack, a_target_closer_than_the_leap_distance_leaves_the_player_in_place) {
  load(json::array({dummy("Dummy", {0, 1, 0.5f})}));
  Vec3 here = object("Player").transform().position();
  // Stopping 0.9 before a target this near would mean a point behind the player, so the player's
  // own position comes back unchanged.
  EXPECT_EQ(player().TargetOffset(object("Dummy")), here);
}

TEST_F(Attack, skill_effects_switch_on_and_off_and_unknown_ids_do_nothing) {
  load(json::array({{{"name", "Kentut"}, {"active", false}, {"components", json::array({{{"type", "ParticleSystem"}}})}}}));
  player().Skill2 = object("Kentut");
  // Ids count from 0 while the fields count from 1: id 1 switches on Skill2.
  player().FungsiSkill(1);
  EXPECT_TRUE(object("Kentut").activeSelf());
  EXPECT_TRUE(object("Kentut").getComponent<hantu::ParticleSystem>()->isEmitting());
  size_t before = world.objectCount();
  player().FungsiSkill(4);
  player().FungsiSkill(-1);
  EXPECT_EQ(world.objectCount(), before);
  player().FungsiStopSkill();
  EXPECT_FALSE(object("Kentut").activeSelf());
}

TEST_F(Attack, aiming_faces_the_nearest_target_keeping_only_the_heading) {
  // Far comes first in the list, so taking the first target found would give heading 0 instead of
  // 90. Both stand above the player, so a full look-at would also tilt it; the x angle must stay
  // 0.
  load(json::array({dummy("Far", {0, 3, 6}), dummy("Near", {3, 3, 0})}));
  player().RotasiKeMusuh();
  hantu::Vec3 e = object("Player").transform().eulerAngles();
  EXPECT_NEAR(e.y, 90, 1e-2);
  EXPECT_NEAR(e.x, 0, 1e-3);
}
