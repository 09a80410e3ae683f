// Behaviours that follow something: the homing coin, the ground follower, the billboard and the
// pinned object.
#include "../game/GameFixture.h"
#include "presentation/AutoKePlayer.h"
#include "presentation/FollowXZ.h"
#include "presentation/HadapPlayer.h"

using namespace game;
using namespace game::test;
using hantu::Vec3;
using nlohmann::json;

namespace {

json at(const std::string& name, Vec3 p, const json& components) {
  return {{"name", name}, {"position", {p.x, p.y, p.z}}, {"components", components}};
}

class Following : public GameFixture {
 protected:
  Vec3 playerAt() { return object("Player").transform().position(); }
};

// The two waits straddle the three-second mark: at 2.95 s the coin is untouched, at 3.05 s it is
// homing and has moved to layer 11.
TEST_F(Following, auto_ke_player_waits_three_seconds_then_closes_an_eighth_of_the_way_each_frame) {
  load(json::array({at("Koin", {6, 1, 8}, {{{"type", "AutoKePlayer"}}})}));
  hantu::SceneObject& coin = object("Koin");
  auto& c = *coin.getComponent<AutoKePlayer>();
  EXPECT_EQ(c.Karakter.object(), &object("Player"));
  seconds(2.95f);
  EXPECT_FALSE(c.Auto);
  EXPECT_EQ(coin.layer(), 0);
  EXPECT_NEAR(distance(coin.transform().position(), Vec3{6, 1, 8}), 0, 1e-6f);
  seconds(0.1f);
  ASSERT_TRUE(c.Auto);
  EXPECT_EQ(coin.layer(), 11);

  // From here on: each frame leaves exactly 7/8 of the gap, and the gap never changes side.
  Vec3 target = playerAt() + Vec3{0, 0.7f, 0};
  // The coin aims 0.7 above the player's position, so the gap is measured to that point and not to
  // the player's origin.
  Vec3 gap = target - coin.transform().position();
  for (int i = 0; i < 120; ++i) {
    frames(1);
    // Read again after each frame, so that a player who moves does not falsify the ratio.
    target = playerAt() + Vec3{0, 0.7f, 0};
    Vec3 next = target - coin.transform().position();
    EXPECT_NEAR(next.length(), gap.length() * 0.875f, 2e-3f + gap.length() * 1e-3f) << "frame " << i;
    // A product of the old and new gap below zero would mean the coin had crossed to the other
    // side; the tiny negative bound allows for rounding.
    EXPECT_GE(next.x * gap.x, -1e-9f) << "never past the point on x";
    EXPECT_GE(next.z * gap.z, -1e-9f) << "never past the point on z";
    gap = next;
  }
  // After 120 frames the factor is 0.875 to the power 120, about 1e-7.
  EXPECT_LT(gap.length(), 1e-3f);
}

TEST_F(Following, follow_xz_catches_up_on_the_ground_and_keeps_its_height_when_the_player_jumps) {
  load(json::array({at("Bayangan", {4, 0.05f, 0}, {{{"type", "FollowXZ"}, {"FollowSpeed", 6}}})}));
  hantu::SceneObject& shadow = object("Bayangan");
  auto& f = *shadow.getComponent<FollowXZ>();
  EXPECT_FLOAT_EQ(f.SaveY, 0.05f);
  EXPECT_EQ(f.CharPos.object(), &object("Player"));

  object("Player").transform().setPosition({0, 6, 0});  // high in a jump
  Vec3 before = shadow.transform().position();
  frames(1);
  // Taken after the frame, because a player placed in mid-air may move during it.
  Vec3 p = playerAt();
  Vec3 after = shadow.transform().position();
  // t = FollowSpeed × frame time = 0.1 of the way, on the ground plane only.
  EXPECT_NEAR(after.x, before.x + (p.x - before.x) * 0.1f, 1e-4f);
  EXPECT_NEAR(after.z, before.z + (p.z - before.z) * 0.1f, 1e-4f);
  EXPECT_FLOAT_EQ(after.y, 0.05f);
  // After 180 frames 0.9 to the power 180 of the gap is left, which is practically nothing.
  seconds(3);
  EXPECT_NEAR(shadow.transform().position().x, playerAt().x, 1e-3f);
  EXPECT_FLOAT_EQ(shadow.transform().position().y, 0.05f);
}

TEST_F(Following, follow_xz_with_a_large_speed_lands_on_the_player_and_never_past_it) {
  // 1000 / 60 gives a step of about 16.7 times the gap, so the fraction has to be limited to 1 for
  // the shadow to stop at the player.
  load(json::array({at("Bayangan", {4, 0, 0}, {{{"type", "FollowXZ"}, {"FollowSpeed", 1000}}})}));
  frames(1);
  EXPECT_NEAR(object("Bayangan").transform().position().x, playerAt().x, 1e-5f);
}

TEST_F(Following, hadap_player_faces_the_main_camera_upright) {
  json camera = {{"name", "Kamera"}, {"tag", "MainCamera"}, {"position", {0, 5, -10}}, {"components", {{{"type", "Camera"}}}}};
  load(json::array({camera, at("Bar", {0, 5, 0}, {{{"type", "HadapPlayer"}}}), at("Bar2", {3, 1, 0}, {{{"type", "HadapPlayer"}}})}));
  // The player's camera rigs would move the camera; this one stands still.
  object("RigTPS").setActive(false);
  object("RigFPS").setActive(false);
  // Placed again after the rigs are off, since they may have moved the camera while loading.
  object("Kamera").transform().setPosition({0, 5, -10});
  frames(1);
  hantu::Transform& bar = object("Bar").transform();
  EXPECT_NEAR(dot(bar.forward(), Vec3{0, 0, -1}), 1, 1e-5f) << "looks straight at the camera behind it";
  hantu::Transform& bar2 = object("Bar2").transform();
  // The direction is (-3, 4, -10) before normalizing, so this bar must tilt upwards as well as
  // turn; upright here means without roll.
  Vec3 toCamera = (Vec3{0, 5, -10} - bar2.position()).normalized();
  EXPECT_NEAR(dot(bar2.forward(), toCamera), 1, 1e-4f);
  EXPECT_NEAR(bar2.localEulerAngles().z, 0, 1e-3f) << "no roll";
}

TEST_F(Following, hadap_player_without_a_main_camera_stays_as_it_is) {
  // No object in this scene is given a MainCamera tag, so cameraMain has to stay empty and two
  // frames must pass without a turn.
  load(json::array({at("Bar", {0, 5, 0}, {{{"type", "HadapPlayer"}}})}));
  frames(2);
  EXPECT_FALSE(object("Bar").getComponent<HadapPlayer>()->cameraMain);
  EXPECT_NEAR(object("Bar").transform().eulerAngles().y, 0, 1e-6f);
}

// Posisi is a world position: with the parent at (40, 0, 40) the child's local position has to
// become (-35, 2, -43). A frame must run after the parent moves before the place is restored.
TEST_F(Following, auto_set_position_holds_its_place_under_a_moving_parent) {
  json pinned = {{"name", "Penanda"}, {"components", {{{"type", "AutoSetPosition"}, {"Posisi", {5, 2, -3}}}}}};
  load(json::array({{{"name", "Kereta"}, {"children", {pinned}}}}));
  object("Kereta").transform().setPosition({40, 0, 40});
  frames(1);
  EXPECT_NEAR(distance(object("Kereta/Penanda").transform().position(), Vec3{5, 2, -3}), 0, 1e-4f);
}

}  // namespace
