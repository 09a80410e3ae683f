// Cameras that draw into a render texture, shown on screen by an interface image; and the
// render texture's file form.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/core/Log.h"
#include "platform/ui/Texture.h"

namespace hantu {
namespace {

// Bit 8 of a culling mask, 1 << 8 = 256. The main camera takes the complement, so an object on
// this layer is drawn by exactly one of the two cameras.
constexpr int kMapLayer = 8;

class RenderTextures : public RenderFixture {
 protected:
  // A red cube on the map layer, seen by a camera that draws only that layer into `map`;
  // the main camera draws every other layer, clearing to blue.
  void build() {
    // With an orthographic size of 2 the map camera sees 4 units over 64 pixels, 16 pixels a unit,
    // so the cube fills only the middle quarter of each side and green stays visible around it.
    map = Texture::makeRenderTarget(64, 64);
    Camera& main = addCamera({0, 0, -5}, {}, {0, 0, 1, 1});
    main.cullingMask = ~(1 << kMapLayer);
    SceneObject& mapCam = world->createObject("CamMap");
    mapCam.transform().setPosition({0, 10, 0});
    mapCam.transform().setEulerAngles({90, 0, 0});
    Camera& c = mapCam.addComponent<Camera>();
    c.orthographic = true;
    c.orthographicSize = 2;
    c.cullingMask = 1 << kMapLayer;
    c.backgroundColor = {0, 1, 0, 1};
    c.targetTexture = map;
    c.depth = 10;  // after the main camera in depth, still drawn before the screen
    addShape("cube", {0, 0, 0}, flat(Color::red())).object().setLayer(kMapLayer);
  }
  // The callback reads the member map on each call, so it shows whichever texture the fixture
  // holds then. It captures this, so the fixture must outlive its use.
  void showOnScreen() {
    renderer->setUiSource([this](World&, Vec2 size) {
      UiDrawItem item;
      item.rect = {0, 0, size.x, size.y};
      item.texture = map;
      item.color = Color::white();
      return std::vector<UiDrawItem>{item};
    });
  }
  std::shared_ptr<Texture> map;
};

// Red is the cube and green the map camera's clear colour; blue at either point would be the main
// camera's picture instead.
TEST_F(RenderTextures, an_image_shows_what_the_camera_drew_into_the_texture) {
  build();
  showOnScreen();
  frame();
  EXPECT_TRUE(near(center(), {255, 0, 0, 255})) << center().r << "," << center().g << "," << center().b;
  EXPECT_TRUE(near(at(3, 3), {0, 255, 0, 255}));
}

TEST_F(RenderTextures, the_texture_camera_draws_nothing_on_the_screen) {
  build();
  frame();
  EXPECT_EQ(count([](Rgba p) { return near(p, {0, 0, 255, 255}); }), kWidth * kHeight);
}

// No frame is drawn: the new target alone gives 200 / 100 = 2, and the world origin, straight
// below the camera, lands on the middle pixel.
TEST_F(RenderTextures, conversions_use_the_textures_size_not_the_screens) {
  build();
  Camera* c = world->findByPath("CamMap")->getComponent<Camera>();
  map = Texture::makeRenderTarget(200, 100);
  c->targetTexture = map;
  EXPECT_FLOAT_EQ(c->aspect(), 2);
  Vec3 s = c->worldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(s.x, 100, 1e-3);
  EXPECT_NEAR(s.y, 50, 1e-3);
  Ray r = c->viewportPointToRay({1, 0.5f});
  EXPECT_NEAR(r.origin.x, 4, 1e-3);  // half height 2, twice as wide
}

struct FileCase {
  const char* text;
  int width, height;  // 0: refused
};

class RenderTextureFiles : public ::testing::TestWithParam<FileCase> {};

// A refused text yields no texture to inspect, so that case ends at the throw. An accepted one has
// its size but no pixels in memory.
TEST_P(RenderTextureFiles, read_size_or_refuse_saying_why) {
  const FileCase& c = GetParam();
  if (c.width == 0) {
    EXPECT_THROW(Texture::parseRenderTarget(c.text), std::exception) << c.text;
    return;
  }
  auto t = Texture::parseRenderTarget(c.text);
  EXPECT_TRUE(t->isRenderTarget());
  EXPECT_EQ(t->width(), c.width);
  EXPECT_EQ(t->height(), c.height);
  EXPECT_TRUE(t->pixels().empty());
}

// Accepted sizes reach down to 1 and up to 4096, and a comment may precede the object. Zero, 5000,
// a fraction, a missing height, another type, an extra key, an array and cut-off text are each
// refused.
INSTANTIATE_TEST_SUITE_P(
    Texts, RenderTextureFiles,
    ::testing::Values(FileCase{R"({"type": "RenderTexture", "width": 512, "height": 256})", 512, 256},
                      FileCase{R"(// the world map
                                  {"type": "RenderTexture", "width": 1, "height": 4096})", 1, 4096},
                      FileCase{R"({"type": "RenderTexture", "width": 0, "height": 256})", 0, 0},
                      FileCase{R"({"type": "RenderTexture", "width": 5000, "height": 256})", 0, 0},
                      FileCase{R"({"type": "RenderTexture", "width": 12.5, "height": 256})", 0, 0},
                      FileCase{R"({"type": "RenderTexture", "width": 64})", 0, 0},
                      FileCase{R"({"type": "Material", "width": 64, "height": 64})", 0, 0},
                      FileCase{R"({"type": "RenderTexture", "width": 64, "height": 64, "depth": 24})", 0, 0},
                      FileCase{R"([64, 64])", 0, 0}, FileCase{R"({"type": "RenderTexture", )", 0, 0}));

}  // namespace
}  // namespace hantu
