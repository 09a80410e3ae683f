/*
 * Checks how hazards, pickups and healing change the player's health, coins and score, and what
 * death sets off. Rules are matched to objects by tag: a test loads them into the player, drops
 * trigger volumes with those tags onto it and steps frames so that the contacts are handled. Two
 * hooks serve as probes, one adding 1000 to the score per hit, the other showing Canvas/Selesai on
 * death. Coins are read from the store, the score from the hub.
 */
#include "GameFixture.h"
#include "game/DataPermanent.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/CameraEffects.h"
#include "platform/ui/Text.h"

using namespace game;
using namespace game::test;
using hantu::Vec3;
using nlohmann::json;

namespace {

json rule(const std::string& tag, int damage, bool knock = false, bool hancur = false) {
  return {{"Nama", tag}, {"DMGCustom", damage}, {"Knock", knock}, {"AutoHancur", hancur}};
}

// With adaParent set, collecting the object destroys its parent as well.
json pickup(const std::string& tag, int koin, int score, int darah, bool adaParent = false) {
  return {{"Nama", tag}, {"Koin", koin}, {"Score", score}, {"Darah", darah}, {"AdaParent", adaParent}};
}

// A trigger volume dropped onto the player.
json volume(const std::string& name, const std::string& tag, Vec3 at = {0, 1, 0}) {
  return {{"name", name}, {"tag", tag}, {"position", {at.x, at.y, at.z}},
          {"components", json::array({{{"type", "BoxCollider"}, {"size", {1, 1, 1}}, {"isTrigger", true}}})}};
}

}  // namespace

class Health : public GameFixture {
 protected:
  // The order matters: the scene first, because the hooks name objects in it, then the rules, and
  // the volumes last, so that their first contact already finds a rule. The two frames let that
  // contact be handled.
  void loadRules(const json& hazards, const json& pickups, const json& extra) {
    load();
    json fields = {{"ListKenaDamage", hazards}, {"ListPickupKoin", pickups},
                   {"OnHitted", json::array({{{"target", "Hub"}, {"component", "DapatHadiah"}, {"call", "TambahScore"}, {"arg", 1000}}})},
                   {"OnMeninggal", json::array({{{"target", "Canvas/Selesai"}, {"call", "SetActive"}, {"arg", true}}})}};
    hantu::LoadContext ctx;
    ctx.findObject = [this](const std::string& p) { return world.findByPath(p); };
    hantu::loadFields(*hantu::Registry::instance().find("TavroDevKontrol3D"), &player(), fields, ctx, {});
    hantu::SceneLoader::addObjects(world, extra, "test");
    frames(2);
  }
  // Each hit is worth 1000, and the division drops smaller scores from pickups: 2007 still means 2
  // hits.
  int hits() const { return GameSystem::instance->DataScore / 1000; }
};

TEST_F(Health, a_hazard_hurts_shows_the_number_and_always_deactivates_its_object) {
  loadRules(json::array({rule("Batu", 30)}), json::array(), json::array({volume("Stone", "Batu")}));
  EXPECT_FLOAT_EQ(player().PlayerHP, 120);
  EXPECT_EQ(hits(), 1);
  // The rule leaves AutoHancur false, and the object is switched off all the same.
  EXPECT_FALSE(object("Stone").activeSelf());
  EXPECT_EQ(object("Canvas/Health/Label").getComponent<hantu::Text>()->text(), "120 / 150 HP");
  EXPECT_GE(world.countComponents(*hantu::Registry::instance().find("FloatingText")), 1u);
  EXPECT_TRUE(hantu::CameraEffects::of(world).isShaking());
}

TEST_F(Health, two_rules_with_one_tag_both_apply) {
  loadRules(json::array({rule("Batu", 30), rule("Batu", 5)}), json::array(), json::array({volume("Stone", "Batu")}));
  // 150 - 30 - 5 = 115, and the hit hook runs once per matching rule, not once per object.
  EXPECT_FLOAT_EQ(player().PlayerHP, 115);
  EXPECT_EQ(hits(), 2);
}

TEST_F(Health, an_object_that_is_hazard_and_pickup_first_hurts_then_is_collected) {
  loadRules(json::array({rule("Duri", 10)}), json::array({pickup("Duri", 3, 0, 5)}), json::array({volume("Thorn", "Duri")}));
  // The order shows in the result: 150 - 10 + 5 = 145, whereas healing first would be capped at
  // 150 and end at 140.
  EXPECT_FLOAT_EQ(player().PlayerHP, 145) << "hurt by 10, then healed by 5";
  EXPECT_EQ(store->getInt("duit"), 3);
  // Destruction takes effect later than the pickup itself, so the lookup waits one more frame.
  frames(1);
  EXPECT_EQ(world.findByPath("Thorn"), nullptr);
}

// Multipliers and the raw amounts of one pickup, with the coins and score expected after it is
// collected.
struct MultiplierCase {
  float doubleKoin, doubleScore;
  int koin, score;
  int expectedCoins, expectedScore;
};

class PickupMultipliers : public Health, public ::testing::WithParamInterface<MultiplierCase> {};

TEST_P(PickupMultipliers, truncate_toward_zero) {
  const MultiplierCase& c = GetParam();
  load();
  player().DoubleKoin = c.doubleKoin;
  player().DoubleScore = c.doubleScore;
  json fields = {{"ListPickupKoin", json::array({pickup("Koin", c.koin, c.score, 0)})}};
  // No object lookup is set, since pickup rules refer to tags and not to objects.
  hantu::LoadContext ctx;
  hantu::loadFields(*hantu::Registry::instance().find("TavroDevKontrol3D"), &player(), fields, ctx, {});
  hantu::SceneLoader::addObjects(world, json::array({volume("Coin", "Koin")}), "test");
  frames(2);
  EXPECT_EQ(store->getInt("duit"), c.expectedCoins);
  EXPECT_TRUE(store->hasKey("duit")) << "written even when the amount is 0";
  EXPECT_EQ(hub().DataScore, c.expectedScore);
}

// 3 x 1.5 = 4.5 gives 4 and 3 x 2.5 = 7.5 gives 7. The negative case tells truncation from
// rounding down: -4.5 gives -4, not -5.
INSTANTIATE_TEST_SUITE_P(Cases, PickupMultipliers,
                         ::testing::Values(MultiplierCase{1.5f, 1, 3, 0, 4, 0}, MultiplierCase{1, 2.5f, 0, 3, 0, 7},
                                           MultiplierCase{1, 1, -3, 0, -3, 0}, MultiplierCase{1.5f, 1, -3, 0, -4, 0},
                                           MultiplierCase{2, 2, 0, 0, 0, 0}));

TEST_F(Health, heals_never_pass_the_maximum) {
  load();
  player().PlayerHP = 140;
  player().TambahDarah(25);
  // 140 + 25 = 165 is cut to 150; the next case lands on 150 exactly.
  EXPECT_FLOAT_EQ(player().PlayerHP, 150);
  player().PlayerHP = 140;
  player().TambahDarah(10);
  EXPECT_FLOAT_EQ(player().PlayerHP, 150);
  // A negative amount is accepted and lowers health: 150 - 20 = 130.
  player().TambahDarah(-20);
  EXPECT_FLOAT_EQ(player().PlayerHP, 130);
}

TEST_F(Health, parent_pickups_destroy_the_parent) {
  loadRules(json::array(), json::array({pickup("Peti", 1, 0, 0, true)}),
            json::array({{{"name", "Chest"}, {"children", json::array({volume("Lid", "Peti", {0, 1, 0})})}}}));
  frames(1);
  EXPECT_EQ(world.findByPath("Chest"), nullptr);
}

TEST_F(Health, zero_health_kills_and_raises_the_death_hook_one_second_later) {
  loadRules(json::array({rule("Api", 200, /*knock=*/true)}), json::array(), json::array({volume("Fire", "Api")}));
  // 150 - 200 would be -50; the blow that kills leaves exactly 0.
  EXPECT_FLOAT_EQ(player().PlayerHP, 0);
  EXPECT_TRUE(player().Meninggol);
  EXPECT_EQ(object("Player").tag(), "Untagged");
  EXPECT_TRUE(DataPermanent::IsPernahMati);
  EXPECT_FLOAT_EQ(player().rb->drag, 10000);
  // The rule also asks for a knock, but the death state is the one that must be showing, not
  // "Hitted".
  EXPECT_EQ(player().anim->currentStateName(), "Mati");
  seconds(0.9f);
  EXPECT_FALSE(object("Canvas/Selesai").activeSelf());
  seconds(0.2f);
  EXPECT_TRUE(object("Canvas/Selesai").activeSelf());
}

TEST_F(Health, hazards_after_death_still_hurt_but_do_not_kill_again) {
  loadRules(json::array({rule("Api", 200)}), json::array(), json::array({volume("Fire", "Api")}));
  seconds(1.2f);
  // The death hook has run by now. Hiding the panel by hand means that it can reappear only if the
  // hook runs a second time.
  object("Canvas/Selesai").setActive(false);
  hantu::SceneLoader::addObjects(world, json::array({volume("Fire2", "Api")}), "test");
  frames(2);
  // Once the player is dead, health is no longer held at 0: 0 - 200 = -200.
  EXPECT_FLOAT_EQ(player().PlayerHP, -200);
  EXPECT_EQ(hits(), 2);
  // Longer than the one-second delay of the death hook, so a repeated sequence would have shown
  // itself.
  seconds(1.5f);
  EXPECT_FALSE(object("Canvas/Selesai").activeSelf()) << "the death sequence does not start again";
}

TEST_F(Health, knocked_pushes_back_unless_a_special_animation_runs) {
  load();
  player().rb->useGravity = false;
  player().AnimasiCustom = true;
  player().Knocked();
  // A frame is stepped so that a push applied only in the next physics step would be noticed too.
  frames(1);
  EXPECT_NEAR(player().rb->velocity().z, 0, 1e-4);
  player().AnimasiCustom = false;
  player().Knocked();
  EXPECT_NEAR(player().rb->velocity().z, -15, 1e-3) << "an impulse changes velocity at once";
  EXPECT_EQ(player().anim->currentStateName(), "Hitted");
}

// Where a pickup was taken, a short sparkle; nowhere else.
class PickupSparkle : public Health {
 protected:
  json coin(const std::string& name, Vec3 at) {
    json c = volume(name, "Koin", at);
    c["components"].push_back({{"type", "KilauAmbil"}, {"Efek", {{"template", "Kilau"}}}, {"Offset", {0, 0.5, 0}}});
    return c;
  }
  // Written before a scene is loaded, because each coin refers to this template by name.
  void SetUp() override { writeAsset("templates/Kilau.json", R"({"name": "Kilau"})"); }
  // Sparkles are counted among the root objects, where clones appear under the template's name.
  int sparkles() {
    int n = 0;
    for (hantu::SceneObject* o : world.roots()) n += o->name() == "Kilau";
    return n;
  }
};

TEST_F(PickupSparkle, a_coin_taken_sparkles_where_it_was_and_one_gone_elsewhere_does_not) {
  loadRules(json::array(), json::array({pickup("Koin", 1, 1, 0)}), json::array({coin("Diambil", {0, 1, 0}), coin("Jauh", {20, 1, 0})}));
  frames(1);
  ASSERT_EQ(world.findByPath("Diambil"), nullptr) << "taken";
  ASSERT_EQ(sparkles(), 1);
  hantu::SceneObject* kilau = nullptr;
  for (hantu::SceneObject* o : world.roots())
    if (o->name() == "Kilau") kilau = o;
  // The coin lay at height 1 and its offset adds 0.5.
  EXPECT_NEAR(kilau->transform().position().y, 1.5f, 1e-4f) << "where the coin was, at its offset";
  // Destroyed directly, 20 units from the player, so being destroyed must not be enough to cause a
  // sparkle.
  world.destroy(object("Jauh"));
  frames(1);
  EXPECT_EQ(sparkles(), 1) << "a coin that goes far from the player does not sparkle";
}

TEST_F(PickupSparkle, unloading_the_scene_near_a_coin_sparkles_nowhere) {
  // No pickup rules are loaded, so the coin stays uncollected beside the player and disappears
  // only through the unload.
  loadRules(json::array(), json::array(), json::array({coin("Dekat", {0.5f, 1, 0})}));
  // An empty loader lets the next scene need no file; loading it merely clears the current one.
  world.setSceneLoader([](hantu::World&, const std::string&) {});
  world.loadSceneNow("Kosong");
  EXPECT_EQ(sparkles(), 0);
}
