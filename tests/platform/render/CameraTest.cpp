#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"

namespace hantu {
namespace {

void expectNear(Vec3 a, Vec3 b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

class CameraFixture : public ::testing::Test {
 protected:
  void SetUp() override { Screen::setSize(1280, 720); }
  void TearDown() override { Screen::resetToDefault(); }
  Camera& makeCamera(Vec3 position = {}, Vec3 euler = {}) {
    SceneObject& o = world.createObject("Cam");
    o.transform().setPosition(position);
    o.transform().setEulerAngles(euler);
    return o.addComponent<Camera>();
  }
  World world;
};

TEST_F(CameraFixture, HeadlessScreenIsTheDefaultSize) {
  Screen::resetToDefault();
  EXPECT_EQ(Camera::screenSize(), (Vec2{1280, 720}));
}

TEST_F(CameraFixture, PointStraightAheadLandsInTheMiddleOfTheScreen) {
  Camera& cam = makeCamera();
  expectNear(cam.worldToViewportPoint({0, 0, 10}), {0.5f, 0.5f, 10});
  expectNear(cam.worldToScreenPoint({0, 0, 10}), {640, 360, 10});
}

TEST_F(CameraFixture, ScreenYGrowsUpwardAndXToTheRight) {
  Camera& cam = makeCamera();
  Vec3 upRight = cam.worldToScreenPoint({1, 1, 10});
  EXPECT_GT(upRight.x, 640);
  EXPECT_GT(upRight.y, 360);
}

TEST_F(CameraFixture, EdgeOfTheFieldOfViewIsTheEdgeOfTheViewport) {
  Camera& cam = makeCamera();
  float halfHeight = std::tan(30.0f * 3.14159265f / 180) * 10;
  expectNear(cam.worldToViewportPoint({0, halfHeight, 10}), {0.5f, 1, 10});
  expectNear(cam.worldToViewportPoint({halfHeight * 16 / 9, 0, 10}), {1, 0.5f, 10});
}

struct RoundTrip {
  Vec3 position, euler;
  Vec3 screen;
};

class CameraRoundTrip : public CameraFixture, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(CameraRoundTrip, ScreenToWorldAndBackIsTheSamePoint) {
  const RoundTrip& c = GetParam();
  Camera& cam = makeCamera(c.position, c.euler);
  for (bool ortho : {false, true}) {
    cam.orthographic = ortho;
    Vec3 world = cam.screenToWorldPoint(c.screen);
    expectNear(cam.worldToScreenPoint(world), c.screen, 2e-2f);
    Vec3 vp = cam.screenToViewportPoint(c.screen);
    expectNear(cam.viewportToScreenPoint(vp), c.screen);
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

TEST_F(CameraFixture, RayThroughTheCentreGoesAlongTheCameraForward) {
  Camera& cam = makeCamera({1, 2, 3}, {0, 90, 0});
  Ray r = cam.screenPointToRay({640, 360});
  expectNear(r.direction, {1, 0, 0});
  expectNear(r.origin, {1 + cam.nearClipPlane, 2, 3});
  EXPECT_NEAR(r.direction.length(), 1, 1e-5f);
}

TEST_F(CameraFixture, RayThroughAPointPassesThroughTheWorldPointBehindIt) {
  Camera& cam = makeCamera({0, 5, -10}, {20, 10, 0});
  Vec3 target = cam.screenToWorldPoint({200, 500, 30});
  Ray r = cam.screenPointToRay({200, 500});
  Vec3 toTarget = (target - r.origin).normalized();
  expectNear(toTarget, r.direction, 1e-4f);
}

TEST_F(CameraFixture, OrthographicViewportCornersSpanTheOrthographicSize) {
  Camera& cam = makeCamera({0, 18.5f, 0}, {90, 0, 0});
  cam.orthographic = true;
  cam.orthographicSize = 5;
  // Looking straight down: screen up is world +z, screen right is world +x.
  expectNear(cam.viewportToWorldPoint({1, 1, 18.5f}), {5 * 16.0f / 9, 0, 5});
  expectNear(cam.viewportToWorldPoint({0, 0, 18.5f}), {-5 * 16.0f / 9, 0, -5});
  expectNear(cam.worldToViewportPoint({0, 0, 0}), {0.5f, 0.5f, 18.5f});
}

TEST_F(CameraFixture, OrthographicRaysAreParallelAndStartWhereThePointIs) {
  Camera& cam = makeCamera({0, 18.5f, 0}, {90, 0, 0});
  cam.orthographic = true;
  Ray a = cam.screenPointToRay({0, 0});
  Ray b = cam.screenPointToRay({1280, 720});
  expectNear(a.direction, {0, -1, 0});
  expectNear(b.direction, {0, -1, 0});
  EXPECT_NEAR(b.origin.x - a.origin.x, 2 * 5 * 16.0f / 9, 1e-3f);
  EXPECT_NEAR(b.origin.z - a.origin.z, 10, 1e-3f);
}

TEST_F(CameraFixture, MainCameraPrefersTheTaggedOneThenTheFirst) {
  Camera& first = makeCamera();
  Camera& tagged = makeCamera();
  EXPECT_EQ(Camera::main(world), &first);
  tagged.object().setTag("MainCamera");
  EXPECT_EQ(Camera::main(world), &tagged);
  tagged.object().setActive(false);
  EXPECT_EQ(Camera::main(world), &first);
  first.setEnabled(false);
  EXPECT_EQ(Camera::main(world), nullptr);
}

TEST_F(CameraFixture, ConversionsFollowTheScreenSize) {
  Camera& cam = makeCamera();
  Screen::setSize(800, 800);
  expectNear(cam.worldToScreenPoint({0, 0, 10}), {400, 400, 10});
  float halfHeight = std::tan(30.0f * 3.14159265f / 180) * 10;
  expectNear(cam.worldToViewportPoint({halfHeight, 0, 10}), {1, 0.5f, 10});  // square aspect
}

TEST_F(CameraFixture, ShakeOffsetMovesTheDrawingButNotTheConversions) {
  Camera& cam = makeCamera();
  Vec3 before = cam.worldToScreenPoint({0, 0, 10});
  cam.renderOffset = {0.5f, 0, 0};
  expectNear(cam.worldToScreenPoint({0, 0, 10}), before);
  EXPECT_NE(cam.renderViewMatrix(), cam.viewMatrix());
}

}  // namespace
}  // namespace hantu
