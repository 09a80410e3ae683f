/*
 * Draws small scenes and checks the resulting pixels, draw statistics and logged warnings. A
 * typical test places the camera at z = -5 looking along +z with a blue clear colour, puts a shape
 * at the origin, calls frame() and inspects the centre pixel. Many then change one property and
 * draw again, so the difference between two frames shows its effect. Tests that load files repoint
 * the shared asset library and must put it back, since it outlives the fixture's world.
 */
#include <filesystem>
#include <fstream>

#include "RenderFixture.h"
#include "platform/core/Asset.h"
#include "platform/core/Log.h"
#include "platform/render/CameraEffects.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh3D.h"
#include "platform/render/TextRaster.h"
#include "platform/ui/Texture.h"

namespace hantu {
namespace {

const Rgba kBlue{0, 0, 255, 255}, kRed{255, 0, 0, 255};

using Render = RenderFixture;

TEST_F(Render, cube_shows_its_colour_where_it_is_and_the_clear_colour_elsewhere) {
  addCamera();
  addShape("cube", {0, 0, 0}, flat(Color::red()));
  frame();
  EXPECT_TRUE(near(center(), kRed));
  EXPECT_TRUE(near(at(2, 2), kBlue));
  EXPECT_TRUE(near(at(kWidth - 3, kHeight - 3), kBlue));
  // A unit cube 4.5 units in front of a 60° camera covers about a fifth of the height.
  int red = count([](Rgba p) { return near(p, {255, 0, 0, 255}); });
  // At distance 4.5 the view is 2 * 4.5 * tan 30° = 5.2 high, so the cube's face is about 23
  // pixels on a side, some 530 in all. The limits are loose on purpose.
  EXPECT_GT(red, 400);
  EXPECT_LT(red, 1400);
}

TEST_F(Render, object_to_the_right_appears_on_the_right_of_the_screen) {
  addCamera();
  addShape("cube", {2, 0, 0}, flat(Color::red()));
  frame();
  EXPECT_TRUE(near(center(), kBlue));
  Camera& cam = *Camera::main(*world);
  // At distance 5 half the view is 5 * tan 30° * 160 / 120 = 3.85 wide, so x is about 80 + 80 * 2
  // / 3.85 = 122.
  Vec3 s = cam.worldToScreenPoint({2, 0, 0});
  // Screen points count from the bottom; pixel rows from the top.
  EXPECT_TRUE(near(at(static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y)), kRed));
  EXPECT_GT(s.x, kWidth / 2);
}

TEST_F(Render, inside_faces_are_culled) {
  // The camera stands inside the cube, so it sees the backs of its faces and nothing red may
  // appear.
  addCamera({0, 0, 0});
  addShape("cube", {0, 0, 0}, flat(Color::red()), {4, 4, 4});
  frame();
  EXPECT_EQ(count([](Rgba p) { return near(p, {255, 0, 0, 255}); }), 0);
}

TEST_F(Render, light_facing_the_surface_brightens_it) {
  addCamera();
  auto& settings = world->createObject("Settings").addComponent<RenderSettings>();
  settings.ambientColor = {0.2f, 0.2f, 0.2f, 1};
  SceneObject& sun = world->createObject("Sun");
  Light& light = sun.addComponent<Light>();
  // Lit, unlike the usual flat material, so the light and ambient colour count.
  addShape("cube", {0, 0, 0}, flat(Color::white(), false));
  sun.transform().setEulerAngles({0, 180, 0});  // shining toward -z: onto the far face only
  frame();
  int dark = center().r;
  sun.transform().setEulerAngles({0, 0, 0});  // along the view: straight onto the face we see
  frame();
  int bright = center().r;
  // The light misses the visible face, which leaves the ambient 0.2 alone, about 51.
  EXPECT_NEAR(dark, 0.2 * 255, 4);
  EXPECT_GE(bright, 250);
  light.intensity = 0.5f;
  frame();
  // Ambient 0.2 plus intensity 0.5 gives 0.7, about 179. At full intensity the sum passed 1 and
  // was held at white.
  EXPECT_NEAR(center().r, 0.7 * 255, 4);
}

TEST_F(Render, transparent_colour_blends_with_what_is_behind) {
  addCamera();
  addShape("quad", {0, 0, 0}, flat({1, 0, 0, 0.5f}), {3, 3, 1});
  frame();
  Rgba c = center();
  // Half red over blue: both channels end at 0.5 * 255, about 128.
  EXPECT_NEAR(c.r, 128, 3);
  EXPECT_NEAR(c.b, 128, 3);
}

TEST_F(Render, nearer_transparent_surface_is_drawn_last) {
  addCamera();
  addShape("quad", {0, 0, 1}, flat({0, 1, 0, 0.5f}), {3, 3, 1});  // behind
  addShape("quad", {0, 0, 0}, flat({1, 0, 0, 0.5f}), {3, 3, 1});  // in front
  frame();
  Rgba c = center();
  // red over (green over blue): r = 0.5, g = 0.25, b = 0.25
  EXPECT_NEAR(c.r, 128, 3);
  EXPECT_NEAR(c.g, 64, 3);
  EXPECT_NEAR(c.b, 64, 3);
}

TEST_F(Render, hidden_skinned_body_draws_nothing_until_shown_again) {
  addCamera();
  SceneObject& body = world->createObject("Pocong");
  auto& skin = body.addComponent<SkinnedMeshRenderer>();
  skin.materials = {flat(Color::red())};
  // Slot 0 takes the renderer's material, and slot -1 the part's own colour. That is why the eyes
  // stay black beside a red body.
  skin.parts = {ModelPart{"Body", "capsule", {}, {0, 0, 0}, {}, {1, 1, 1}, 0, Color::white()},
                ModelPart{"Eyes", "sphere", {}, {0, 0.6f, -0.45f}, {}, {0.3f, 0.15f, 0.1f}, -1, Color::black()}};
  frame();
  EXPECT_TRUE(near(center(), kRed));
  EXPECT_GT(count([](Rgba p) { return near(p, {0, 0, 0, 255}); }), 0);  // the eyes keep their colour
  skin.setVisible(false);
  frame();
  EXPECT_TRUE(near(center(), kBlue));
  skin.setVisible(true);
  // Replaces the material of slot 0, which the body part uses.
  skin.setMaterial(flat(Color{0, 1, 0, 1}));
  frame();
  EXPECT_TRUE(near(center(), {0, 255, 0, 255}));
}

TEST_F(Render, parts_follow_their_bone) {
  addCamera();
  SceneObject& body = world->createObject("Kunti");
  SceneObject& head = world->createObject("Head", &body.transform());
  auto& skin = body.addComponent<SkinnedMeshRenderer>();
  skin.materials = {flat(Color::red())};
  skin.parts = {ModelPart{"Head", "sphere", TransformRef(&head), {}, {}, {1, 1, 1}, 0, Color::white()}};
  // The sphere has radius 0.5, so at x = 1.5 it spans 1 to 2 and leaves the centre of the view
  // clear.
  head.transform().setLocalPosition({1.5f, 0, 0});
  frame();
  EXPECT_TRUE(near(center(), kBlue));
  head.transform().setLocalPosition({0, 0, 0});
  frame();
  EXPECT_TRUE(near(center(), kRed));
}

TEST_F(Render, inactive_objects_and_disabled_renderers_are_not_drawn) {
  addCamera();
  MeshRenderer& r = addShape("sphere", {0, 0, 0}, flat(Color::red()));
  r.object().setActive(false);
  frame();
  EXPECT_TRUE(near(center(), kBlue));
  // Activated again first, so that the next frame tests the disabled renderer by itself.
  r.object().setActive(true);
  r.setEnabled(false);
  frame();
  EXPECT_TRUE(near(center(), kBlue));
}

TEST_F(Render, missing_picture_shows_the_magenta_placeholder_with_one_warning) {
  auto dir = std::filesystem::temp_directory_path() / ("hantu_render_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  AssetLibrary::instance().setRoot(dir.string());
  AssetLibrary::instance().clearCache();
  // Started before the load, so the single warning expected covers both loading the picture and
  // drawing with it.
  LogCapture log;
  auto mat = flat(Color::white());
  mat->mainTexture = AssetLibrary::instance().load<Texture>("pictures/nothing.png");
  addCamera();
  addShape("cube", {0, 0, 0}, mat, {2, 2, 2});
  frame();
  EXPECT_EQ(log.count(LogKind::Warning), 1);
  EXPECT_TRUE(log.contains("pictures/nothing.png"));
  // White times the placeholder picture gives magenta; the wider tolerance and low count leave
  // room for how the picture is sampled.
  EXPECT_GT(count([](Rgba p) { return near(p, {255, 0, 255, 255}, 8); }), 200);
  // Drops the cached placeholder before the root changes, so that no later test receives it under
  // the same name.
  AssetLibrary::instance().clearCache();
  AssetLibrary::instance().setRoot("");
  std::filesystem::remove_all(dir);
}

TEST_F(Render, missing_or_broken_material_files_show_magenta) {
  auto dir = std::filesystem::temp_directory_path() / ("hantu_mat_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "materials");
  // This file breaks off inside an array and cannot be parsed, while the next is valid JSON with a
  // field name the material does not know. Both must end in the same placeholder.
  std::ofstream(dir / "materials/broken.json") << "{ \"color\": [1, 0, ";
  std::ofstream(dir / "materials/wrongfield.json") << "{ \"colour\": [1, 0, 0] }";
  std::ofstream(dir / "materials/good.json") << "{ \"color\": [0, 1, 0], \"unlit\": true }";
  AssetLibrary::instance().setRoot(dir.string());
  AssetLibrary::instance().clearCache();
  addCamera();
  for (const char* name : {"materials/missing.json", "materials/broken.json", "materials/wrongfield.json"}) {
    // A new capture for each file, so the count of one warning belongs to that file alone.
    LogCapture log;
    auto mat = AssetLibrary::instance().load<Material>(name);
    EXPECT_TRUE(mat->placeholder) << name;
    EXPECT_EQ(log.count(LogKind::Warning), 1) << name;
    EXPECT_TRUE(log.contains(name));
    MeshRenderer& r = addShape("cube", {0, 0, 0}, mat);
    frame();
    EXPECT_TRUE(near(center(), {255, 0, 255, 255})) << name;
    // Removes the cube so that the next material is not judged by a shape left from this round.
    world->destroy(r.object());
  }
  auto good = AssetLibrary::instance().load<Material>("materials/good.json");
  EXPECT_FALSE(good->placeholder);
  addShape("cube", {0, 0, 0}, good);
  frame();
  EXPECT_TRUE(near(center(), {0, 255, 0, 255}));
  AssetLibrary::instance().clearCache();
  AssetLibrary::instance().setRoot("");
  std::filesystem::remove_all(dir);
}

TEST_F(Render, scrolling_the_texture_offset_of_the_instance_moves_the_picture) {
  // Left half red, right half green.
  std::vector<uint8_t> px(2 * 1 * 4);
  // Bytes 0 and 3 make the first pixel opaque red; bytes 5 and 7 make the second opaque green.
  px[0] = 255, px[3] = 255, px[5] = 255, px[7] = 255;
  auto tex = std::make_shared<Texture>(2, 1, px);
  auto shared = flat(Color::white());
  shared->mainTexture = tex;
  addCamera();
  MeshRenderer& r = addShape("quad", {0, 0, 0}, shared, {4, 4, 1});
  // Far away and small; it is here as a second user of the shared material, to show that it keeps
  // it.
  MeshRenderer& other = addShape("quad", {0, 0, 100}, shared);
  frame();
  // 20 pixels left of centre is about x = -0.96 on a quad from -2 to 2, a quarter of the way
  // across and in the red half. An offset of 0.5 moves it to three quarters, in the green half.
  Rgba leftBefore = at(kWidth / 2 - 20, kHeight / 2);
  r.material()->mainTextureOffset = {0.5f, 0};
  frame();
  Rgba leftAfter = at(kWidth / 2 - 20, kHeight / 2);
  EXPECT_GT(leftBefore.r, 200);
  EXPECT_GT(leftAfter.g, 200);
  EXPECT_EQ(shared->mainTextureOffset, (Vec2{0, 0}));  // the shared material is untouched
  EXPECT_EQ(other.sharedMaterial(), shared);
}

TEST_F(Render, flash_covers_the_screen_and_fades) {
  addCamera();
  auto& fx = CameraEffects::of(*world);
  fx.flash(Color::red(), 0.1f);
  frame();
  Rgba c = at(3, 3);
  EXPECT_GT(c.r, 150);  // mostly red over the blue
  // With the first frame this makes 11 / 60 = 0.18 seconds, past the flash's 0.1.
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_TRUE(near(at(3, 3), kBlue));
}

TEST_F(Render, shake_moves_the_picture) {
  addCamera();
  addShape("cube", {0, 0, 0}, flat(Color::red()));
  frame();
  // A copy, because the next frame() replaces the buffer.
  auto still = pixels;
  auto& fx = CameraEffects::of(*world);
  fx.shakeAmplitude = 0.5f;
  fx.shake(0.2f);
  frame();
  EXPECT_NE(pixels, still);
  for (int i = 0; i < 20; ++i) frame();
  // After 20 more frames, 0.33 seconds, the 0.2 second shake is over. Exact equality shows that
  // the camera returns to its place without drift.
  EXPECT_EQ(pixels, still);
}

TEST_F(Render, text_label_draws_white_glyphs_facing_the_camera) {
  addCamera({0, 0, -5}, {0, 30, 0});
  SceneObject& o = world->createObject("Label");
  // Puts the label 5 units ahead on the turned camera's view axis, about (2.5, 0, -0.67). The
  // label itself is not turned, so facing the camera is left to the component.
  o.transform().setPosition(Camera::main(*world)->transform().forward() * 5 + Vec3{0, 0, -5});
  auto& label = o.addComponent<TextMesh3D>();
  label.text = "150";
  label.characterSize = 1;
  frame();
  EXPECT_GT(count([](Rgba p) { return p.r > 200 && p.g > 200 && p.b > 200; }), 30);
}

TEST_F(Render, missing_font_warns_once_and_still_shows_something) {
  LogCapture log;
  renderer->text().setFontFiles("/nonexistent/font.ttf", "/nonexistent/font-bold.ttf");
  addCamera();
  auto& label = world->createObject("Label").addComponent<TextMesh3D>();
  label.text = "42";
  label.characterSize = 1.5f;
  frame();
  // A second frame with the same missing font shows that the warning is not repeated while
  // drawing.
  frame();
  EXPECT_EQ(log.count(LogKind::Warning), 1);
  EXPECT_TRUE(log.contains("/nonexistent/font.ttf"));
  EXPECT_GT(count([](Rgba p) { return p.r > 200 && p.g > 200 && p.b > 200; }), 10);
  renderer->text().setFontFiles(TextRaster::defaultFontFile(false), TextRaster::defaultFontFile(true));
}

TEST_F(Render, sprite_shows_its_picture_tinted_by_its_colour) {
  addCamera();
  auto& sprite = world->createObject("Marker").addComponent<SpriteRenderer>();
  sprite.size = 2;
  // The test sets no picture, so the tint alone decides the colour that appears.
  sprite.color = Color::red();
  frame();
  EXPECT_TRUE(near(center(), kRed));
  sprite.object().transform().setEulerAngles({0, 180, 0});  // seen from behind: still drawn
  frame();
  EXPECT_TRUE(near(center(), kRed));
}

TEST_F(Render, particles_appear_as_soft_dots) {
  addCamera();
  auto& ps = world->createObject("Effect").addComponent<ParticleSystem>();
  // With no speed, one burst particle and no steady emission, a single dot stays at the origin.
  // Equal start and end sizes and colours keep its age from mattering.
  ps.startSpeed = 0;
  ps.startSize = 2;
  ps.endSize = 2;
  ps.startColor = ps.endColor = Color::white();
  ps.burstCount = 1;
  ps.emissionRate = 0;
  ps.play();
  frame();
  Rgba c = center();
  EXPECT_GT(c.r, 200);
  EXPECT_GT(c.g, 200);
  // Removes living particles at once, without waiting for their lifetime.
  ps.clear();
  frame();
  EXPECT_TRUE(near(center(), kBlue));
}

TEST_F(Render, cameras_draw_in_depth_order_and_honour_their_layers) {
  Camera& back = addCamera();
  back.depth = 0;
  SceneObject& o = world->createObject("Overlay Camera");
  o.transform().setPosition({0, 0, -5});
  Camera& front = o.addComponent<Camera>();
  front.depth = 1;
  front.clearFlags = ClearFlags::DepthOnly;
  // Bit 5 alone lets this camera see layer 5; the first camera's mask is the exact complement, so
  // each shape is drawn by one camera.
  front.cullingMask = 1 << 5;
  back.cullingMask = ~(1 << 5);
  MeshRenderer& mapMarker = addShape("cube", {0, 0, 0}, flat(Color::red()));
  mapMarker.object().setLayer(5);
  MeshRenderer& ground = addShape("cube", {0, 0, 1}, flat(Color{0, 1, 0, 1}), {3, 3, 0.1f});
  frame();
  // The overlay camera draws the marker over the ground though the ground's depth was
  // written by the first camera, because it cleared the depth first.
  EXPECT_TRUE(near(center(), kRed));
  // The cube reaches about 12 pixels from the centre and the ground about 26, so this pixel shows
  // the ground beside the marker. It survives the second camera, which clears depth but not
  // colour.
  EXPECT_TRUE(near(at(kWidth / 2 + 25, kHeight / 2), {0, 255, 0, 255}));
  // Moves the marker to the first camera's layers. The overlay camera then has nothing to draw and
  // must leave the picture below intact.
  mapMarker.object().setLayer(0);
  ground.object().setActive(false);
  frame();
  EXPECT_TRUE(near(center(), kRed));  // now drawn by the first camera
}

TEST_F(Render, sky_gradient_fills_cameras_that_clear_to_the_sky) {
  Camera& cam = addCamera({0, 0, 0}, {-60, 0, 0});  // looking up
  cam.clearFlags = ClearFlags::Sky;
  auto& settings = world->createObject("Settings").addComponent<RenderSettings>();
  settings.skyTopColor = {0, 0, 1, 1};
  settings.skyHorizonColor = {1, 1, 1, 1};
  frame();
  // Pitched 60° up with a 60° view, the picture runs from about 30° above the horizon at the
  // bottom to the zenith at the top.
  Rgba top = at(kWidth / 2, 2), bottom = at(kWidth / 2, kHeight - 3);
  EXPECT_GT(top.b, 200);
  EXPECT_LT(top.r, bottom.r);  // bluer toward the zenith
}

TEST_F(Render, fog_fades_distant_surfaces_to_the_fog_colour_unless_the_camera_leaves_it_out) {
  Camera& cam = addCamera();
  auto& settings = world->createObject("Settings").addComponent<RenderSettings>();
  settings.fog = true;
  settings.fogColor = {0, 1, 0, 1};
  settings.fogStart = 1;
  settings.fogEnd = 3;
  addShape("cube", {0, 0, 0}, flat(Color::red()));
  // The visible face is 4.5 away, beyond the fog end of 3, so the fog colour replaces the red
  // completely.
  frame();
  EXPECT_TRUE(near(center(), {0, 255, 0, 255}));
  cam.fog = false;  // a map seen from above keeps its far regions clear
  frame();
  EXPECT_TRUE(near(center(), kRed));
}

TEST_F(Render, shapes_of_one_mesh_and_picture_share_one_draw_call) {
  addCamera({0, 0, -30});
  // A ten by ten grid whose cubes differ in colour. Colour must therefore travel with the
  // instance, or each material would need a draw call of its own.
  for (int i = 0; i < 100; ++i)
    addShape("cube", {static_cast<float>(i % 10) - 5, static_cast<float>(i / 10) - 5, 0},
             flat(Color{static_cast<float>(i) / 100, 0.5f, 0.5f, 1}), {0.5f, 0.5f, 0.5f});
  addShape("sphere", {0, 0, -3}, flat(Color::red()));
  frame();
  // One call for the 100 cubes and one for the sphere, whose mesh is different.
  EXPECT_EQ(renderer->stats().drawCalls, 2);
  EXPECT_EQ(renderer->stats().instances, 101);
}

TEST_F(Render, objects_outside_the_view_are_culled) {
  addCamera();
  addShape("cube", {0, 0, -20}, flat(Color::red()));  // behind the camera
  addShape("cube", {0, 0, 0}, flat(Color::red()));
  frame();
  EXPECT_EQ(renderer->stats().instances, 1);
  // An object outside the view is counted here and not among the instances.
  EXPECT_EQ(renderer->stats().culled, 1);
}

TEST_F(Render, interface_is_drawn_over_the_scene_from_the_top_left) {
  addCamera();
  // From 2.5 units away this face is larger than the view, so red fills the picture behind the
  // interface.
  addShape("cube", {0, 0, 0}, flat(Color::red()), {5, 5, 5});
  renderer->setUiSource([](World&, Vec2) {
    std::vector<UiDrawItem> items;
    UiDrawItem bar;
    // 80 pixels wide and half filled, so the bar is drawn up to x = 40: pixel 10 lies inside it
    // and pixel 60 outside.
    bar.rect = {0, 0, 80, 20};
    bar.color = {0, 1, 0, 1};
    bar.fillMethod = FillMethod::Horizontal;
    bar.fillAmount = 0.5f;
    items.push_back(bar);
    UiDrawItem label;
    label.kind = UiDrawItem::Kind::Text;
    label.rect = {0, 60, 160, 60};
    label.text = "HP";
    label.fontSize = 40;
    label.color = Color::white();
    items.push_back(label);
    return items;
  });
  frame();
  EXPECT_TRUE(near(at(10, 10), {0, 255, 0, 255}));  // the filled half
  EXPECT_TRUE(near(at(60, 10), kRed));              // the empty half shows the scene
  int white = 0;
  // The scene is red and has little green or blue, so requiring both to be high picks out the
  // white glyphs.
  for (int y = 60; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) white += at(x, y).g > 200 && at(x, y).b > 200;
  EXPECT_GT(white, 30);
}

struct FillCase {
  const char* name;
  FillMethod method;
  float amount;
  bool fromEnd;
  std::vector<std::pair<int, int>> filled, empty;  // pixels inside the 80 × 80 image at (40, 20)
};

class InterfaceFill : public RenderFixture, public ::testing::WithParamInterface<FillCase> {};

TEST_P(InterfaceFill, covers_the_part_of_the_image_its_amount_says) {
  const FillCase& c = GetParam();
  addCamera();
  // Captures the case by value, so the stored callback does not depend on the local reference.
  renderer->setUiSource([c](World&, Vec2) {
    UiDrawItem item;
    item.rect = {40, 20, 80, 80};
    item.color = Color::red();
    item.fillMethod = c.method;
    item.fillAmount = c.amount;
    item.fillFromEnd = c.fromEnd;
    return std::vector<UiDrawItem>{item};
  });
  frame();
  // The sample points are relative to the image, whose top-left corner is at (40, 20) on the
  // screen.
  for (auto [x, y] : c.filled) EXPECT_TRUE(near(at(40 + x, 20 + y), kRed)) << c.name << " at " << x << "," << y;
  for (auto [x, y] : c.empty) EXPECT_TRUE(near(at(40 + x, 20 + y), kBlue)) << c.name << " at " << x << "," << y;
}

// A horizontal amount of 0.25 from the right fills x = 60 to 79, so 75 is covered and 50 is not.
// The radial fill turns about the centre (40, 40) from the top: a clockwise quarter covers the
// upper right, where (60, 20) lies, and a counter-clockwise one the upper left.
INSTANTIATE_TEST_SUITE_P(
    Methods, InterfaceFill,
    ::testing::ValuesIn(std::vector<FillCase>{
        {"vertical from the bottom", FillMethod::Vertical, 0.5f, false, {{40, 70}}, {{40, 10}}},
        {"vertical from the top", FillMethod::Vertical, 0.5f, true, {{40, 10}}, {{40, 70}}},
        {"horizontal from the right", FillMethod::Horizontal, 0.25f, true, {{75, 40}}, {{10, 40}, {50, 40}}},
        {"radial quarter from twelve o'clock clockwise", FillMethod::Radial360, 0.25f, false, {{60, 20}},
         {{20, 20}, {20, 60}, {60, 60}}},
        {"radial quarter counter-clockwise", FillMethod::Radial360, 0.25f, true, {{20, 20}},
         {{60, 20}, {20, 60}, {60, 60}}},
        {"radial full", FillMethod::Radial360, 1, false, {{2, 2}, {77, 77}, {2, 77}, {77, 2}}, {}},
        {"nothing", FillMethod::Horizontal, 0, false, {}, {{2, 40}, {40, 40}}},
    }));

}  // namespace
}  // namespace hantu
