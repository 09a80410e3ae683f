// A bar over a head: its panel follows where its object appears on the main camera.
#include "game/GameFixture.h"
#include "enemies/BarMelayang.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

using namespace game;
using namespace game::test;
using hantu::Vec2;
using hantu::Vec3;
using nlohmann::json;

class FloatingBar : public GameFixture {
 protected:
  void SetUp() override {
    load(json::array({{{"name", "Kamera"}, {"tag", "MainCamera"}, {"components", json::array({{{"type", "Camera"}}})}},
                      {{"name", "Bar"},
                       {"position", {0, 2, 0}},
                       {"components", json::array({{{"type", "Canvas"}}, {{"type", "BarMelayang"}, {"Panel", "Bar/Panel"}}})},
                       {"children", json::array({{{"name", "Panel"}, {"components", json::array({{{"type", "RectTransform"}}})}}})}}}));
    camera = hantu::Camera::main(world);
    ASSERT_NE(camera, nullptr);
  }
  hantu::SceneObject& panel() { return object("Bar/Panel"); }
  hantu::Transform& cameraAt(Vec3 position, Vec3 lookAt) {
    hantu::Transform& t = camera->transform();
    t.setPosition(position);
    t.lookAt(lookAt);
    return t;
  }
  hantu::Camera* camera = nullptr;
};

TEST_F(FloatingBar, sits_where_its_object_is_seen_and_hides_behind_the_camera) {
  cameraAt({0, 2, -10}, {0, 2, 0});
  frames(1);
  Vec2 centre = panel().getComponent<hantu::RectTransform>()->anchorMin();
  EXPECT_NEAR(centre.x, 0.5f, 1e-3f);
  EXPECT_NEAR(centre.y, 0.5f, 1e-3f);
  EXPECT_EQ(panel().getComponent<hantu::RectTransform>()->anchorMax(), centre);

  // Looking past it to the right: it is seen left of the middle.
  cameraAt({0, 2, -10}, {3, 2, 0});
  frames(1);
  EXPECT_LT(panel().getComponent<hantu::RectTransform>()->anchorMin().x, 0.45f);
  EXPECT_TRUE(panel().activeSelf());

  cameraAt({0, 2, -10}, {0, 2, -20});
  frames(1);
  EXPECT_FALSE(panel().activeSelf()) << "behind the camera";
  cameraAt({0, 2, -10}, {0, 2, 0});
  frames(1);
  EXPECT_TRUE(panel().activeSelf());
}

TEST_F(FloatingBar, a_bar_shown_between_frames_is_over_its_object_before_the_next_frame) {
  object("Bar").setActive(false);
  frames(1);
  // Looking past it to the right, so its place is not the panel's default, the centre.
  cameraAt({0, 2, -10}, {3, 2, 0});
  panel().getComponent<hantu::RectTransform>()->setAnchorMin({0.5f, 0.5f});
  object("Bar").setActive(true);
  EXPECT_LT(panel().getComponent<hantu::RectTransform>()->anchorMin().x, 0.45f);
}
