// The layer switch and the click diagnostic for a picture that shows a camera's view.
#include "../game/GameFixture.h"
#include "platform/core/LoadContext.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"

#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"
#include "presentation/RenderTextureRaycast.h"

using namespace game;
using namespace game::test;
using hantu::Vec2;
using nlohmann::json;

namespace {

class SceneSetup : public GameFixture {};

TEST_F(SceneSetup, set_physics_layers_matrix_lets_layer_two_pass_through_itself_only) {
  load(json::array({{{"name", "Atur"}, {"components", {{{"type", "SetPhysicsLayersMatrix"}}}}}}));
  auto& physics = world.need<hantu::PhysicsWorld>();
  EXPECT_FALSE(physics.layersCollide(2, 2));
  EXPECT_TRUE(physics.layersCollide(2, 0));
  EXPECT_TRUE(physics.layersCollide(0, 0));
}

class ClickDiagnostic : public GameFixture {
 protected:
  // A camera far from everything looking along +z at a box on layer 8; a picture filling the
  // right half of the screen shows what it sees.
  void SetUp() override {
    json camera = {{"name", "KameraPeta"}, {"position", {500, 1, 0}}, {"components", {{{"type", "Camera"}, {"depth", -5}}}}};
    json box = {{"name", "Rumah"},
                {"layer", 8},
                {"position", {500, 1, 10}},
                {"components", {{{"type", "BoxCollider"}, {"size", {2, 2, 2}}}}}};
    json picture = {{"name", "Gambar"},
                    {"components",
                     {{{"type", "RectTransform"}, {"anchorMin", {0.5, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}},
                      {{"type", "Image"}},
                      {{"type", "RenderTextureRaycast"},
                       {"RawImageRectTrans", "Layar/Gambar"},
                       {"RenderToTextureCamera", "KameraPeta"},
                       {"LayerTarget", 1 << 8}}}}};
    json canvas = {{"name", "Layar"}, {"components", {{{"type", "Canvas"}, {"sortOrder", 5}}}}, {"children", {picture}}};
    // The player's rigs drive the main camera, not this one.
    json mainCamera = {{"name", "Main Camera"}, {"tag", "MainCamera"}, {"components", {{{"type", "Camera"}}}}};
    load(json::array({mainCamera, camera, box, canvas}));
  }
  RenderTextureRaycast& diagnostic() { return *object("Layar/Gambar").getComponent<RenderTextureRaycast>(); }
};

TEST_F(ClickDiagnostic, a_point_of_the_picture_becomes_a_spot_from_its_lower_left_corner) {
  const hantu::ScreenRect r = object("Layar/Gambar").getComponent<hantu::RectTransform>()->screenRect();
  const Vec2 v = diagnostic().viewportPoint({r.x + r.width * 0.25f, r.y + r.height * 0.1f});
  EXPECT_NEAR(v.x, 0.25f, 1e-5f);
  EXPECT_NEAR(v.y, 0.9f, 1e-5f) << "screen rows run down, the spot runs up";
}

TEST_F(ClickDiagnostic, a_tap_on_the_middle_of_the_picture_hits_the_box_the_camera_sees) {
  log.clear();
  input().setPointer({0.75f, 0.5f});
  input().tapPointer();
  frames(3);
  EXPECT_TRUE(log.contains("Hit: Rumah"));
}

// The picture's camera draws into a texture four times as wide as high, so its rays spread
// wider than the screen's: a box far to the right of its view is hit only through the
// texture's own proportions.
TEST_F(ClickDiagnostic, through_a_render_texture_the_ray_follows_the_texture_proportions) {
  writeAsset("textures/Peta.json", R"({"type": "RenderTexture", "width": 1024, "height": 256})");
  hantu::SceneLoader::addObjects(
      world,
      json::array({{{"name", "Lumbung"},
                    {"layer", 8},
                    {"position", {518.5, 1, 10}},
                    {"components", {{{"type", "BoxCollider"}, {"size", {2, 2, 2}}}}}}}),
      "test");
  hantu::LoadContext ctx;
  hantu::loadFields(*hantu::Registry::instance().find("Camera"), object("KameraPeta").getComponent<hantu::Camera>(),
                    json::parse(R"({"targetTexture": "textures/Peta.json"})"), ctx, {});
  hantu::loadFields(*hantu::Registry::instance().find("Image"), object("Layar/Gambar").getComponent<hantu::Image>(),
                    json::parse(R"({"picture": "textures/Peta.json"})"), ctx, {});
  frames(2);
  log.clear();
  input().setPointer({0.5f + 0.5f * 0.9f, 0.5f});  // 0.9 across the picture, half way up
  input().tapPointer();
  frames(3);
  EXPECT_TRUE(log.contains("Hit: Lumbung"));
}

TEST_F(ClickDiagnostic, a_tap_beside_the_box_or_on_another_layer_finds_nothing) {
  log.clear();
  input().setPointer({0.98f, 0.98f});
  input().tapPointer();
  frames(3);
  EXPECT_TRUE(log.contains("No $$anonymous$$t object"));
  log.clear();
  diagnostic().LayerTarget = 1 << 9;
  input().setPointer({0.75f, 0.5f});
  input().tapPointer();
  frames(3);
  EXPECT_TRUE(log.contains("No $$anonymous$$t object"));
  EXPECT_FALSE(log.contains("Hit:"));
}

}  // namespace
