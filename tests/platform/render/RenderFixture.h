/*
 * Gives rendering tests a 160 by 120 picture they can read back pixel by pixel. A test adds a
 * camera and shapes, calls frame() to step the world and copy the picture, then examines it with
 * at(), center() or count(). The window lasts for the whole suite, while the world and its
 * renderer are new for each test. The pixel helpers need a frame() first, because the buffer
 * starts empty.
 */
#pragma once
// A hidden window with a real GL context (SDL's offscreen driver) shared by a test suite,
// and a fresh world with a renderer for every test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/core/World.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"

namespace hantu {

struct Rgba {
  int r, g, b, a;
};

class RenderFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 160, kHeight = 120;

  static void SetUpTestSuite() {
    // The final 0 keeps a value already in the environment, so a run can choose another driver.
    // Both must be set before the window opens.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string error;
    Window::Options o;
    o.width = kWidth;
    o.height = kHeight;
    o.hidden = true;
    // Ownership passes to the static pointer until TearDownTestSuite deletes it.
    window = Window::open(o, error).release();
    if (!window) openError = new std::string(error);
  }
  static void TearDownTestSuite() {
    delete window;
    window = nullptr;
  }

  void SetUp() override {
    // The message is evaluated only on failure, which matters because openError stays null when
    // the window opened.
    ASSERT_NE(window, nullptr) << *openError;
    Screen::setSize(kWidth, kHeight);
    world = std::make_unique<World>();
    renderer = &world->addSubsystem(std::make_unique<RenderSystem>());
  }
  void TearDown() override {
    // Destroys the renderer with its world while the window and its GL context still exist.
    world.reset();
    Screen::resetToDefault();
  }

  Camera& addCamera(Vec3 position = {0, 0, -5}, Vec3 euler = {}, Color clear = {0, 0, 1, 1}) {
    SceneObject& o = world->createObject("Main Camera");
    o.setTag("MainCamera");
    o.transform().setPosition(position);
    o.transform().setEulerAngles(euler);
    Camera& c = o.addComponent<Camera>();
    c.backgroundColor = clear;
    return c;
  }
  // Unlit by default, so that a pixel shows the material's colour without any effect of light.
  static std::shared_ptr<Material> flat(Color c, bool unlit = true) {
    auto m = std::make_shared<Material>();
    m->color = c;
    m->unlit = unlit;
    return m;
  }
  MeshRenderer& addShape(const char* mesh, Vec3 position, std::shared_ptr<Material> material, Vec3 scale = {1, 1, 1}) {
    SceneObject& o = world->createObject(mesh);
    o.transform().setPosition(position);
    o.transform().setLocalScale(scale);
    o.addComponent<MeshFilter>().mesh = mesh;
    MeshRenderer& r = o.addComponent<MeshRenderer>();
    r.materials = {std::move(material)};
    return r;
  }
  void frame() {
    world->step(1 / 60.0f);
    pixels = renderer->readPixels();
  }
  // (x, y) from the top-left corner.
  Rgba at(int x, int y) const {
    // Rows of 4-byte pixels from the top: the centre (80, 60) starts at (60 * 160 + 80) * 4 =
    // 38720.
    const uint8_t* p = &pixels[static_cast<size_t>((y * kWidth + x) * 4)];
    return {p[0], p[1], p[2], p[3]};
  }
  Rgba center() const { return at(kWidth / 2, kHeight / 2); }
  // Takes a plain function pointer, so lambdas passed here cannot capture anything.
  int count(bool (*test)(Rgba)) const {
    int n = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) n += test(at(x, y));
    return n;
  }

  static inline Window* window = nullptr;
  static inline std::string* openError = nullptr;
  std::unique_ptr<World> world;
  RenderSystem* renderer = nullptr;
  std::vector<uint8_t> pixels;
};

// Compares colour without alpha; the tolerance allows for rounding in blending and lighting.
inline bool near(Rgba p, Rgba q, int tol = 3) {
  return std::abs(p.r - q.r) <= tol && std::abs(p.g - q.g) <= tol && std::abs(p.b - q.b) <= tol;
}

}  // namespace hantu
