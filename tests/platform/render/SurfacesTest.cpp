// What surfaces draw: orthographic cameras, world-space text over the scene, and a model
// with two surfaces worn by two material slots. Real offscreen rendering.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>


#include "RenderFixture.h"
#include "platform/core/Asset.h"
#include "platform/render/DamageNumberSpawner.h"
#include "platform/render/Mesh.h"
#include "platform/render/TextMesh3D.h"

namespace hantu {
namespace {

bool isRed(Rgba p) { return p.r > 200 && p.g < 60 && p.b < 60; }
bool isWhite(Rgba p) { return p.r > 200 && p.g > 200 && p.b > 200; }
bool isGreen(Rgba p) { return p.g > 200 && p.r < 60 && p.b < 60; }

class Surfaces : public RenderFixture {
 protected:
  // Width in pixels of the red run through a row.
  int redWidth(int row) const {
    int n = 0;
    for (int x = 0; x < kWidth; ++x) n += isRed(at(x, row));
    return n;
  }
};

TEST_F(Surfaces, orthographic_size_not_distance_sets_how_large_things_look) {
  Camera& cam = addCamera({0, 0, -5});
  cam.orthographic = true;
  cam.orthographicSize = 2;  // 4 units over 120 pixels: a unit is 30 pixels
  addShape("cube", {0, 0, 0}, flat(Color::red()));
  frame();
  EXPECT_NEAR(redWidth(kHeight / 2), 30, 1);
  cam.transform().setPosition({0, 0, -50});
  frame();
  EXPECT_NEAR(redWidth(kHeight / 2), 30, 1);
  cam.orthographicSize = 4;
  frame();
  EXPECT_NEAR(redWidth(kHeight / 2), 15, 1);
}

class OverlayText : public RenderFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(OverlayText, text_behind_a_wall_shows_only_when_drawn_over_the_scene) {
  addCamera({0, 0, -5});
  addShape("cube", {0, 0, 0}, flat(Color::red()), {6, 6, 1});
  SceneObject& o = world->createObject("Label");
  o.transform().setPosition({0, 0, 2});
  auto& label = o.addComponent<TextMesh3D>();
  label.text = "88";
  label.characterSize = 1.5f;
  label.overlay = GetParam();
  frame();
  int white = count(isWhite);
  if (GetParam())
    EXPECT_GT(white, 30);
  else
    EXPECT_EQ(white, 0);
}

INSTANTIATE_TEST_SUITE_P(Overlay, OverlayText, ::testing::Bool());

TEST_F(Surfaces, damage_numbers_are_not_hidden_inside_the_head_that_was_hit) {
  addCamera({0, 0, -6});
  // The head, with the number spawned at its centre.
  addShape("sphere", {0, 0, 0}, flat(Color::red()), {3, 3, 3});
  auto& spawner = world->createObject("Hits").addComponent<DamageNumberSpawner>();
  spawner.offset = {0, 0, 0};
  spawner.color = Color::white();
  spawner.characterSize = 1;
  spawner.spawn({0, 0, 0}, 150);
  frame();
  EXPECT_GT(count(isWhite), 30);
}

TEST_F(Surfaces, two_surfaces_of_a_model_wear_their_own_slots_and_a_third_slot_draws_over_the_last) {
  // A sign: a left square, then a right square, each after its own usemtl.
  auto dir = std::filesystem::temp_directory_path() / ("hantu_obj_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "models");
  std::ofstream(dir / "models/sign.obj") << "v -2 -1 0\nv 0 -1 0\nv 0 1 0\nv -2 1 0\n"
                                            "v 0 -1 0\nv 2 -1 0\nv 2 1 0\nv 0 1 0\n"
                                            "usemtl kiri\nf 1 2 3 4\nusemtl kanan\nf 5 6 7 8\n";
  AssetLibrary::instance().setRoot(dir.string());
  AssetLibrary::instance().clearCache();
  addCamera({0, 0, -5});
  MeshRenderer& r = addShape("models/sign.obj", {0, 0, 0}, flat(Color::red()));
  r.setMaterialAt(1, flat(Color{0, 1, 0, 1}));
  frame();
  EXPECT_TRUE(isRed(at(kWidth / 2 - 20, kHeight / 2)));
  EXPECT_TRUE(isGreen(at(kWidth / 2 + 20, kHeight / 2)));
  r.setMaterialAt(2, flat(Color{0, 0, 0, 0.5f}));
  frame();
  EXPECT_TRUE(isRed(at(kWidth / 2 - 20, kHeight / 2)));
  EXPECT_NEAR(at(kWidth / 2 + 20, kHeight / 2).g, 128, 6);  // green under half-clear black
  AssetLibrary::instance().clearCache();
  AssetLibrary::instance().setRoot("");
  std::filesystem::remove_all(dir);
}

TEST(ObjSurfaces, usemtl_splits_the_indices_and_slots_past_the_last_draw_the_last) {
  auto one = parseObj("v 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl a\nf 1 2 3\n");
  EXPECT_EQ(one->surfaceCount(), 1);  // a material before the first face starts no empty surface
  EXPECT_EQ(one->surfaceForSlot(3).indexCount, 3u);
  auto two = parseObj("v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nf 1 2 3\nusemtl b\nusemtl c\nf 2 4 3\nf 1 2 4\n");
  ASSERT_EQ(two->surfaceCount(), 2);
  EXPECT_EQ(two->surfaceForSlot(0).firstIndex, 0u);
  EXPECT_EQ(two->surfaceForSlot(0).indexCount, 3u);
  EXPECT_EQ(two->surfaceForSlot(1).firstIndex, 3u);
  EXPECT_EQ(two->surfaceForSlot(1).indexCount, 6u);
  EXPECT_EQ(two->surfaceForSlot(5).firstIndex, 3u);
}

}  // namespace
}  // namespace hantu
