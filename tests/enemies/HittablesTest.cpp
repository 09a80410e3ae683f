// Breakable props and shoved props, hit by real projectiles entering their volumes.
#include "../game/GameFixture.h"
#include "enemies/ObjectBisaDiSerang.h"
#include "enemies/SIstemInfoDarah.h"
#include "enemies/TavroDevObjectSystem.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"

using namespace game;
using namespace game::test;
using hantu::Vec3;
using nlohmann::json;

namespace {

// Sets up breakable crates and shoved props in JSON and strikes them with trigger shots or direct
// calls. score() wires a hook to the hub's score, which makes DataScore a tally of the hooks that
// ran: 1 for each hit hook and 100 for each break hook, so 102 reads as two hits and one break.
// hitOnce() adds a shot inside the prop and runs two frames so that it is noticed, while shoot()
// leaves the frames to the test. Shoved swaps the crate for a bucket with a rigid body.
json score(int amount) {
  return json::array({{{"target", "Hub"}, {"component", "DapatHadiah"}, {"call", "TambahScore"}, {"arg", amount}}});
}

class Hittables : public GameFixture {
 protected:
  void SetUp() override {
    // The lengths set the sounds apart: half a second after the last hit, the 0.2 s hit sounds are
    // over and the 2 s break sound is not.
    writeSound("sounds/tok.wav", 0.2f);
    writeSound("sounds/tak.wav", 0.2f);
    writeSound("sounds/pecah.wav", 2.0f);
    writeAsset("templates/Pecahan.json", R"({"name": "Pecahan", "tag": "Pecahan"})");
  }

  // A crate at (5, 0.5, 0): a solid box the player cannot walk through, with its floating bar.
  json crate(const json& fields, const std::string& name = "Peti", const std::string& path = "Peti") {
    json c = fields;
    c["type"] = "ObjectBisaDiSerang";
    // Defaults fill only what the test left out, so a test can put its own OnHit in place of the
    // score.
    if (!c.contains("SuaraHit")) c["SuaraHit"] = {"sounds/tok.wav", "sounds/tak.wav"};
    if (!c.contains("SuaraMeledak")) c["SuaraMeledak"] = "sounds/pecah.wav";
    if (!c.contains("OnHit")) c["OnHit"] = score(1);
    if (!c.contains("OnMeledak")) c["OnMeledak"] = score(100);
    // The bar's labels are named by full path from the root, so a crate nested in another object
    // must pass path, such as Guci/Tutup.
    json bar = {{"name", "Bar"},
                {"active", false},
                {"position", {0, 1.5, 0}},
                {"components", {{{"type", "SIstemInfoDarah"}, {"TeksNama", path + "/Bar/Nama"}, {"TeksDarah", path + "/Bar/Darah"}}}},
                {"children",
                 {{{"name", "Nama"}, {"components", {{{"type", "Text"}}}}}, {{"name", "Darah"}, {"components", {{{"type", "Text"}}}}}}}};
    return {{"name", name},
            {"position", {5, 0.5, 0}},
            {"components", {{{"type", "BoxCollider"}}, c}},
            {"children", {bar}}};
  }

  // A shot of the player's, put right into the prop's volume; the next physics step sees it
  // enter.
  void shoot(const std::string& tag = "Ludah", Vec3 at = {5, 0.5f, 0}) {
    // The counter gives each shot a name of its own, starting at Tembakan0, which the log test
    // looks for.
    json shot = {{"name", "Tembakan" + std::to_string(shots_++)},
                 {"tag", tag},
                 {"position", {at.x, at.y, at.z}},
                 {"components",
                  {{{"type", "Rigidbody"}, {"useGravity", false}},
                   {{"type", "SphereCollider"}, {"radius", 0.2}, {"isTrigger", true}}}}};
    hantu::SceneLoader::addObjects(world, json::array({shot}), "test");
  }
  void hitOnce(const std::string& tag = "Ludah") {
    shoot(tag);
    frames(2);
  }
  ObjectBisaDiSerang& prop(const std::string& name = "Peti") { return *object(name).getComponent<ObjectBisaDiSerang>(); }
  size_t sharedSounds() { return object("Hub").getComponent<hantu::AudioSource>()->soundsPlaying(); }

  int shots_ = 0;
};

TEST_F(Hittables, three_hits_break_a_crate_of_three_two_hit_sounds_then_the_break) {
  load(json::array({crate({{"Darah", 3}, {"KenaDamage", {"Ludah"}}})}));
  EXPECT_EQ(prop().SaveMax, 3);
  hitOnce();
  EXPECT_EQ(prop().Darah, 2);
  EXPECT_EQ(hub().DataScore, 1) << "OnHit";
  EXPECT_EQ(sharedSounds(), 1u);
  hitOnce("Batu");
  EXPECT_EQ(prop().Darah, 2) << "an unlisted tag does nothing";
  hitOnce();
  EXPECT_EQ(hub().DataScore, 2);
  ASSERT_NE(world.findByPath("Peti"), nullptr);
  // Not hitOnce(): the crate has to be gone by the end of the one frame in which it breaks.
  shoot();
  frames(1);
  EXPECT_EQ(hub().DataScore, 102) << "OnMeledak, no third OnHit";
  EXPECT_EQ(world.findByPath("Peti"), nullptr) << "removed at the end of the frame";
  seconds(0.5f);
  // The break sound is heard from Hub, so it outlives the crate that caused it.
  EXPECT_EQ(sharedSounds(), 1u) << "the hit sounds have ended; the 2 s break sound plays on";
}

TEST_F(Hittables, a_tag_listed_twice_takes_two_hits_at_once) {
  // Each matching list entry counts: 3 - 2 leaves 1, and OnHit runs twice.
  load(json::array({crate({{"Darah", 3}, {"KenaDamage", {"Ludah", "Skill1", "Ludah"}}})}));
  hitOnce();
  EXPECT_EQ(prop().Darah, 1);
  EXPECT_EQ(hub().DataScore, 2);
}

TEST_F(Hittables, a_broken_crate_ignores_every_later_hit_even_in_the_same_frame) {
  load(json::array({crate({{"Darah", 1}, {"KenaDamage", {"Ludah", "Ludah"}}})}));
  shoot();
  // The first match breaks the crate and the other three find it broken. A second break would give
  // 200, a counted hit 101.
  shoot();  // two shots arriving together, each listed twice
  frames(1);
  EXPECT_EQ(hub().DataScore, 100) << "one break, one hook";
  EXPECT_EQ(world.findByPath("Peti"), nullptr);
}

TEST_F(Hittables, check_darah_on_a_broken_crate_does_nothing) {
  load(json::array({crate({{"Darah", 1}, {"KenaDamage", {"Ludah"}}})}));
  ObjectBisaDiSerang& p = prop();
  // CheckDarah() judges Darah as it stands, so no shot is needed. No frame runs after the break,
  // so the removal has not happened yet and p stays valid.
  p.Darah = 0;
  p.CheckDarah();
  EXPECT_TRUE(p.isBroken());
  p.CheckDarah();
  // Health above 0 must not revive the crate: a check that took this for a hit would raise the
  // score to 101.
  p.Darah = 5;
  p.CheckDarah();
  EXPECT_EQ(hub().DataScore, 100) << "no second break and no hit after it";
}

TEST_F(Hittables, ada_parent_removes_the_whole_parent) {
  json piece = crate({{"Darah", 1}, {"KenaDamage", {"Ludah"}}, {"AdaParent", true}}, "Tutup", "Guci/Tutup");
  // crate() places its object at (5, 0.5, 0); inside Guci, which is already there, that would add
  // up to (10, 1, 0) and the shot would miss.
  piece["position"] = {0, 0, 0};
  load(json::array({{{"name", "Guci"}, {"position", {5, 0.5, 0}}, {"children", {piece}}}}));
  hitOnce();
  EXPECT_EQ(world.findByPath("Guci"), nullptr);
}

TEST_F(Hittables, the_bar_changes_only_through_hitted_object_and_shows_name_and_hits_left) {
  json fields = {{"Darah", 3}, {"KenaDamage", {"Ludah"}}, {"Object", {{{"Nama", {"Peti Kayu"}}, {"InfoObject", "Peti/Bar"}}}}};
  load(json::array({crate(fields)}));
  EXPECT_EQ(prop().Object[0].SaveNama, "Peti Kayu") << "the name is drawn before the first frame";
  hitOnce();
  EXPECT_FALSE(object("Peti/Bar").activeSelf()) << "a hit alone leaves the bar alone";
  prop().HittedObject();
  EXPECT_TRUE(object("Peti/Bar").activeSelf());
  EXPECT_EQ(object("Peti/Bar/Nama").getComponent<hantu::Text>()->text(), "Peti Kayu");
  EXPECT_EQ(object("Peti/Bar/Darah").getComponent<hantu::Text>()->text(), "2 / 3");
}

TEST_F(Hittables, hitted_object_can_be_wired_to_every_hit) {
  json fields = {{"Darah", 3},
                 {"KenaDamage", {"Ludah"}},
                 {"Object", {{{"Nama", {"Guci"}}, {"InfoObject", "Peti/Bar"}}}},
                 {"OnHit", {{{"target", "Peti"}, {"component", "ObjectBisaDiSerang"}, {"call", "HittedObject"}}}}};
  load(json::array({crate(fields)}));
  hitOnce();
  hitOnce();
  // Two hits on 3 read as 1 / 3, which shows that health is taken off before OnHit runs.
  EXPECT_EQ(object("Peti/Bar/Darah").getComponent<hantu::Text>()->text(), "1 / 3");
}

class Shoved : public Hittables {
 protected:
  // Without gravity and drag the bucket keeps the velocity it is given, so the tests can read the
  // stop and the shove straight from the body.
  json bucket(int hp, float knock = 6) {
    return {{"name", "Ember"},
            {"position", {5, 0.5, 0}},
            {"components",
             {{{"type", "Rigidbody"}, {"useGravity", false}, {"drag", 0}},
              {{"type", "BoxCollider"}},
              {{"type", "TavroDevObjectSystem"},
               {"HP", hp},
               {"KnockEffect", knock},
               {"TagSenjata", {"Ludah", "Ludah"}},
               {"SpawnObject", {{"template", "Pecahan"}}},
               {"OnDamage", score(1)},
               {"OnDead", score(100)}}}}};
  }
  TavroDevObjectSystem& system() { return *object("Ember").getComponent<TavroDevObjectSystem>(); }
  Vec3 velocity() { return object("Ember").getComponent<hantu::Rigidbody>()->velocity(); }
};

TEST_F(Shoved, a_hit_stops_the_prop_then_shoves_it_the_way_the_player_faces) {
  load(json::array({bucket(5)}));
  EXPECT_EQ(system().Player.get(), &object("Player"));
  EXPECT_EQ(system().rb.get(), object("Ember").getComponent<hantu::Rigidbody>());
  object("Player").transform().setEulerAngles({0, 90, 0});  // facing +x
  // This speed gives the stop something to cancel, and would show up in z if any of it came back
  // with the shove.
  object("Ember").getComponent<hantu::Rigidbody>()->setVelocity({0, 0, 3});
  system().KenaDamage();
  EXPECT_EQ(velocity(), (Vec3{0, 0, 0}));
  EXPECT_EQ(system().HP, 4);
  EXPECT_EQ(hub().DataScore, 1) << "OnDamage";
  frames(2);  // 0.033 s
  EXPECT_NEAR(velocity().x, 0, 1e-4f);
  frames(2);  // past 0.05 s
  EXPECT_NEAR(velocity().x, 6, 1e-3f);
  EXPECT_NEAR(velocity().z, 0, 1e-3f);
}

TEST_F(Shoved, a_new_hit_within_the_wait_starts_the_shove_over) {
  load(json::array({bucket(5)}));
  system().KenaDamage();
  frames(2);
  system().KenaDamage();
  frames(2);  // 0.067 s after the first hit, 0.033 s after the second
  // At 0.067 s the first hit's 0.05 s wait would be over, so rest here shows that the second hit
  // replaced it.
  EXPECT_NEAR(velocity().length(), 0, 1e-4f) << "one shove, not yet";
  frames(2);
  EXPECT_NEAR(velocity().z, 6, 1e-3f) << "once, the player facing +z";
}

TEST_F(Shoved, the_last_hit_leaves_its_piece_removes_the_prop_and_never_shoves) {
  load(json::array({bucket(1)}));
  // Cleared so that the names found below come from the hit and not from loading.
  log.clear();
  shoot();
  frames(1);
  EXPECT_EQ(hub().DataScore, 101) << "OnDamage and OnDead once, though the tag is listed twice";
  EXPECT_EQ(world.findByPath("Ember"), nullptr);
  auto pieces = world.findAllWithTag("Pecahan");
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_NEAR(distance(pieces[0]->transform().position(), Vec3{5, 0.5f, 0}), 0, 1e-3f);
  EXPECT_TRUE(log.contains("Tembakan0")) << "the shot's name";
  EXPECT_TRUE(log.contains("Ember")) << "its own name";
}

TEST_F(Shoved, without_a_piece_or_a_body_it_still_breaks) {
  json b = bucket(1);
  // Order matters: once the body at index 0 is gone, the system moves from index 2 to 1, where the
  // next line expects it.
  b["components"].erase(0);  // no rigid body
  b["components"][1].erase("SpawnObject");
  b["components"].push_back({{"type", "Rigidbody"}, {"isKinematic", true}});  // only so the shot has a pair
  load(json::array({b}));
  shoot();
  frames(1);
  EXPECT_EQ(hub().DataScore, 101);
  EXPECT_TRUE(world.findAllWithTag("Pecahan").empty());
}

}  // namespace
