// A menu camera keeps what a 16:9 screen shows across on narrower screens.
#include <cmath>

#include "../game/GameFixture.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "presentation/PandanganLebar.h"
#include "TestSupport.h"

using namespace game::test;
using hantu::Camera;
using hantu::Screen;
using nlohmann::json;
using presentation::PandanganLebar;

namespace {

// Half the width seen one unit in front of a camera with this vertical field of view.
float halfWidth(float fov, float aspect) { return std::tan(fov * 3.14159265f / 360.0f) * aspect; }

struct ShapeCase {
  const char* name;
  int width, height;
};

}  // namespace

// Serves both the table-driven test and the plain ones; GetParam() is valid only in the former.
class CameraFraming : public GameFixture, public ::testing::WithParamInterface<ShapeCase> {
 protected:
  void TearDown() override {
    // The screen size is static and outlives the fixture, so without this reset a test's shape
    // would leak into the next one.
    Screen::resetToDefault();
    GameFixture::TearDown();
  }
  Camera& camera() { return *object("KameraMenu").getComponent<Camera>(); }
  void loadCamera(const json& extra = json::object()) {
    json framing = {{"type", "PandanganLebar"}};
    framing.update(extra);
    load(json::array({{{"name", "KameraMenu"},
                       {"components", {{{"type", "Camera"}, {"fieldOfView", 40}}, framing}}}}));
  }
};

// Keeping tan(fov / 2) × aspect constant widens 40 degrees to about 52 on the 4:3 screen and about
// 98 on the upright one.
TEST_P(CameraFraming, a_narrower_screen_sees_as_far_across_as_a_16_9_one) {
  Screen::setSize(GetParam().width, GetParam().height);
  loadCamera();
  frames(1);
  // The cast comes before the division; in integers 1024 / 768 would be 1.
  const float aspect = static_cast<float>(GetParam().width) / GetParam().height;
  EXPECT_NEAR(halfWidth(camera().fieldOfView, aspect), halfWidth(40, 16.0f / 9), 1e-4f);
  EXPECT_GT(camera().fieldOfView, 40);
}

INSTANTIATE_TEST_SUITE_P(Shapes, CameraFraming,
                         ::testing::Values(ShapeCase{"four_by_three", 1024, 768}, ShapeCase{"upright_phone", 720, 1280}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraFraming, a_wide_screen_keeps_the_cameras_own_view_and_a_resize_follows) {
  Screen::setSize(2560, 1080);
  loadCamera();
  frames(1);
  EXPECT_FLOAT_EQ(camera().fieldOfView, 40) << "wider than 16:9 sees more across anyway";
  Screen::setSize(720, 1280);
  frames(1);
  EXPECT_GT(camera().fieldOfView, 40);
  // This is exactly 16:9, so the view must be worked out from the stored 40 and not from the
  // roughly 98 degrees left by the upright shape.
  Screen::setSize(1280, 720);
  frames(1);
  EXPECT_FLOAT_EQ(camera().fieldOfView, 40) << "back to the designer's value, not a widened one";
}

TEST_F(CameraFraming, a_very_tall_screen_is_held_short_of_a_flat_view) {
  // Uncapped, 90 degrees at an aspect of 0.05 would need about 177.
  EXPECT_LE(PandanganLebar::fieldOfViewFor(90, 16.0f / 9, 0.05f), 150);
  // An aspect of zero would otherwise be a divisor.
  EXPECT_FLOAT_EQ(PandanganLebar::fieldOfViewFor(40, 16.0f / 9, 0), 40) << "no size yet: left alone";
}

TEST_F(CameraFraming, without_a_camera_it_says_so) {
  load(json::array({{{"name", "Kosong"}, {"components", {{{"type", "PandanganLebar"}}}}}}));
  frames(1);
  EXPECT_TRUE(log.contains("PandanganLebar"));
}
