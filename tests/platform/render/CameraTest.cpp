/*
 * Checks the camera's conversions between world, viewport and screen points, its rays, and the
 * choice of the main camera. Expected values are worked out by hand for a 1280 by 720 screen, with
 * the viewport running from 0 to 1 and the origin at the bottom left. The third component of a
 * converted point is its depth along the camera's view, in world units. The screen size is shared
 * by the whole process, so the fixture sets it before each test and restores it afterwards.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "TestSupport.h"

namespace hantu {
namespace {

using hantu::test::expectNear;
// Tolerance of the comparisons below.
constexpr float kNear = 1e-3f;

class CameraFixture : public ::testing::Test {
 protected:
  void SetUp() override { Screen::setSize(1280, 720); }
  void TearDown() override { Screen::resetToDefault(); }
  // Can be called more than once in a test; the order of the calls then decides which camera
  // counts as the first.
  Camera& makeCamera(Vec3 position = {}, Vec3 euler = {}) {
    SceneObject& o = world.createObject("Cam");
    o.transform().setPosition(position);
    o.transform().setEulerAngles(euler);
    return o.addComponent<Camera>();
  }
  World world;
};

TEST_F(CameraFixture, headless_screen_is_the_default_size) {
  Screen::resetToDefault();
  EXPECT_EQ(Camera::screenSize(), (Vec2{1280, 720}));
}

TEST_F(CameraFixture, point_straight_ahead_lands_in_the_middle_of_the_screen) {
  Camera& cam = makeCamera();
  expectNear(cam.worldToViewportPoint({0, 0, 10}), {0.5f, 0.5f, 10}, kNear);
  expectNear(cam.worldToScreenPoint({0, 0, 10}), {640, 360, 10}, kNear);
}

TEST_F(CameraFixture, screen_y_grows_upward_and_x_to_the_right) {
  Camera& cam = makeCamera();
  Vec3 upRight = cam.worldToScreenPoint({1, 1, 10});
  EXPECT_GT(upRight.x, 640);
  EXPECT_GT(upRight.y, 360);
}

TEST_F(CameraFixture, edge_of_the_field_of_view_is_the_edge_of_the_viewport) {
  Camera& cam = makeCamera();
  // Half of a 60 degree vertical field of view, at depth 10: tan 30° * 10 is about 5.77 up to the
  // top edge. The side edge is 16/9 times as far, about 10.26.
  float halfHeight = std::tan(30.0f * 3.14159265f / 180) * 10;
  expectNear(cam.worldToViewportPoint({0, halfHeight, 10}), {0.5f, 1, 10}, kNear);
  expectNear(cam.worldToViewportPoint({halfHeight * 16 / 9, 0, 10}), {1, 0.5f, 10}, kNear);
}

// `screen` holds pixels in x and y and the depth in z. Without a depth, a pixel would stand for a
// whole ray and could not be turned back into one point.
struct RoundTrip {
  Vec3 position, euler;
  Vec3 screen;
};

class CameraRoundTrip : public CameraFixture, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(CameraRoundTrip, screen_to_world_and_back_is_the_same_point) {
  const RoundTrip& c = GetParam();
  Camera& cam = makeCamera(c.position, c.euler);
  // The perspective and orthographic projections take separate paths to a world point, so each
  // case runs through both.
  for (bool ortho : {false, true}) {
    cam.orthographic = ortho;
    Vec3 world = cam.screenToWorldPoint(c.screen);
    // This tolerance is in pixels. It is wider than the others because values up to 1280 magnify
    // the rounding of the trip through world space.
    expectNear(cam.worldToScreenPoint(world), c.screen, 2e-2f);
    Vec3 vp = cam.screenToViewportPoint(c.screen);
    expectNear(cam.viewportToScreenPoint(vp), c.screen, kNear);
    expectNear(cam.viewportToWorldPoint(vp), world, 1e-3f);
  }
}

INSTANTIATE_TEST_SUITE_P(Points, CameraRoundTrip,
                         ::testing::ValuesIn(std::vector<RoundTrip>{
                             {{0, 0, 0}, {0, 0, 0}, {640, 360, 5}},
                             {{0, 0, 0}, {0, 0, 0}, {0, 0, 1}},
                             {{3, 4, -2}, {20, 45, 0}, {1280, 720, 12}},
                             {{-10, 2, 7}, {-15, 200, 0}, {100, 600, 40}},
                             {{0, 18.5f, 0}, {90, 0, 0}, {900, 100, 18.5f}},
                         }));

TEST_F(CameraFixture, ray_through_the_centre_goes_along_the_camera_forward) {
  // A yaw of 90 degrees turns forward from +z to +x. The ray starts on the near plane and not at
  // the camera, hence the nearClipPlane added to x below.
  Camera& cam = makeCamera({1, 2, 3}, {0, 90, 0});
  Ray r = cam.screenPointToRay({640, 360});
  expectNear(r.direction, {1, 0, 0}, kNear);
  expectNear(r.origin, {1 + cam.nearClipPlane, 2, 3}, kNear);
  EXPECT_NEAR(r.direction.length(), 1, 1e-5f);
}

TEST_F(CameraFixture, ray_through_a_point_passes_through_the_world_point_behind_it) {
  Camera& cam = makeCamera({0, 5, -10}, {20, 10, 0});
  // The depth of 30 is arbitrary: any point under that pixel lies on the same ray, so only the
  // direction is compared.
  Vec3 target = cam.screenToWorldPoint({200, 500, 30});
  Ray r = cam.screenPointToRay({200, 500});
  Vec3 toTarget = (target - r.origin).normalized();
  expectNear(toTarget, r.direction, 1e-4f);
}

TEST_F(CameraFixture, orthographic_viewport_corners_span_the_orthographic_size) {
  Camera& cam = makeCamera({0, 18.5f, 0}, {90, 0, 0});
  cam.orthographic = true;
  cam.orthographicSize = 5;
  // Looking straight down: screen up is world +z, screen right is world +x.
  expectNear(cam.viewportToWorldPoint({1, 1, 18.5f}), {5 * 16.0f / 9, 0, 5}, kNear);
  // The depth equals the camera's height, so the corners land on the ground at y 0. They are 5
  // from the centre in z and 5 * 16/9, about 8.89, in x.
  expectNear(cam.viewportToWorldPoint({0, 0, 18.5f}), {-5 * 16.0f / 9, 0, -5}, kNear);
  expectNear(cam.worldToViewportPoint({0, 0, 0}), {0.5f, 0.5f, 18.5f}, kNear);
}

TEST_F(CameraFixture, orthographic_rays_are_parallel_and_start_where_the_point_is) {
  Camera& cam = makeCamera({0, 18.5f, 0}, {90, 0, 0});
  cam.orthographic = true;
  // The directions agree and only the origins differ, by the full view: about 17.78 wide and 10
  // high. The size is not set here, so these numbers rest on a default orthographicSize of 5.
  Ray a = cam.screenPointToRay({0, 0});
  Ray b = cam.screenPointToRay({1280, 720});
  expectNear(a.direction, {0, -1, 0}, kNear);
  expectNear(b.direction, {0, -1, 0}, kNear);
  EXPECT_NEAR(b.origin.x - a.origin.x, 2 * 5 * 16.0f / 9, 1e-3f);
  EXPECT_NEAR(b.origin.z - a.origin.z, 10, 1e-3f);
}

TEST_F(CameraFixture, main_camera_prefers_the_tagged_one_then_the_first) {
  Camera& first = makeCamera();
  Camera& tagged = makeCamera();
  EXPECT_EQ(Camera::main(world), &first);
  // Each change takes away the current answer: the tag beats creation order, an inactive tagged
  // camera gives way to the first one, and with that disabled as well the result is null.
  tagged.object().setTag("MainCamera");
  EXPECT_EQ(Camera::main(world), &tagged);
  tagged.object().setActive(false);
  EXPECT_EQ(Camera::main(world), &first);
  first.setEnabled(false);
  EXPECT_EQ(Camera::main(world), nullptr);
}

TEST_F(CameraFixture, conversions_follow_the_screen_size) {
  Camera& cam = makeCamera();
  // Set after the camera was made, so the conversions must read the size at each call and not keep
  // the one from creation.
  Screen::setSize(800, 800);
  expectNear(cam.worldToScreenPoint({0, 0, 10}), {400, 400, 10}, kNear);
  float halfHeight = std::tan(30.0f * 3.14159265f / 180) * 10;
  expectNear(cam.worldToViewportPoint({halfHeight, 0, 10}), {1, 0.5f, 10}, kNear);  // square aspect
}

TEST_F(CameraFixture, shake_offset_moves_the_drawing_but_not_the_conversions) {
  Camera& cam = makeCamera();
  Vec3 before = cam.worldToScreenPoint({0, 0, 10});
  // Picking and aiming go through the conversions, so they must stay steady during a shake. Only
  // the matrix used for drawing takes the offset.
  cam.renderOffset = {0.5f, 0, 0};
  expectNear(cam.worldToScreenPoint({0, 0, 10}), before, kNear);
  EXPECT_NE(cam.renderViewMatrix(), cam.viewMatrix());
}

}  // namespace
}  // namespace hantu
