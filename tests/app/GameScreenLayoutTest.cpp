// The game screen on five shapes of screen (16:9, 19.5:9, 4:3, 9:16 portrait, 21:9): every
// widget a player touches or reads stays on screen, none covers another, and touch targets
// keep a fingertip's size. Each shape is drawn offscreen too, and the picture written under
// the build folder (tests/screens/) for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "game/GameSystem.h"
#include "platform/core/World.h"
#include "platform/data/SceneLoader.h"
#include "platform/input/Screen.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/VirtualJoystick.h"

namespace hantu {
namespace {

// 48 device-independent points on a phone whose landscape height holds the 720 reference units
// in 360 points: a fingertip.
constexpr float kFingertip = 96;

struct Shape {
  const char* name;
  int width, height;
};

// Drawn small: a layout depends on the screen's shape, not its pixel count.
const Shape kShapes[] = {
    {"wide_16_9", 1280, 720}, {"phone_19_5_9", 1560, 720}, {"tablet_4_3", 960, 720},
    {"portrait_9_16", 720, 1280}, {"ultrawide_21_9", 1680, 720},
};

struct Widget {
  std::string path;
  ScreenRect rect;
  Rect units;  // in its canvas's units
  bool touched = false;
};

bool overlap(const ScreenRect& a, const ScreenRect& b) {
  const float eps = 0.5f;
  return a.x + a.width > b.x + eps && b.x + b.width > a.x + eps && a.y + a.height > b.y + eps &&
         b.y + b.height > a.y + eps;
}

class GameScreenLayout : public ::testing::TestWithParam<Shape> {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    session = new Session(Session::Options{.assets = "", .dataDir = "", .echoLogToStderr = false});
    std::string error;
    Window::Options o;
    o.width = 320;
    o.height = 240;
    o.hidden = true;
    window = Window::open(o, error).release();
  }
  static void TearDownTestSuite() {
    delete window;
    delete session;
    window = nullptr;
    session = nullptr;
    Screen::resetToDefault();
  }

  // What a player touches (buttons, the stick) and reads (bars, the score and coin counters)
  // on the canvases shown when the game starts (and the quest button, set up in the test).
  std::vector<Widget> widgets(World& world) {
    std::vector<Widget> out;
    game::GameSystem* hub = game::GameSystem::instance.get();
    for (Canvas* canvas : Canvas::rootCanvases(world)) {
      std::vector<SceneObject*> stack{&canvas->object()};
      while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (!o->activeInHierarchy()) continue;
        for (SceneObject* child : o->transform().children()) stack.push_back(child);
        auto* selectable = o->getComponent<Selectable>();
        bool touched = (selectable && selectable->interactable()) || o->getComponent<VirtualJoystick>();
        bool read = selectable || (hub && (o == hub->Bar_Score.get() || o == hub->Bar_Uang.get()));
        if (!touched && !read) continue;
        auto* rt = o->getComponent<RectTransform>();
        if (!rt) continue;
        out.push_back({o->path(), rt->screenRect(), rt->rect(), touched});
      }
    }
    return out;
  }

  static Session* session;
  static Window* window;
};

Session* GameScreenLayout::session = nullptr;
Window* GameScreenLayout::window = nullptr;

TEST_P(GameScreenLayout, keeps_every_widget_on_screen_apart_and_finger_sized) {
  ASSERT_NE(window, nullptr);
  const Shape& shape = GetParam();
  Screen::setSize(shape.width, shape.height);
  World world;
  RenderSystem& renderer = world.addSubsystem(std::make_unique<RenderSystem>());
  renderer.setUiSource(buildUiDrawList);
  Session::loadFirstScene(world, "Game", [](World& w) { SceneLoader::loadByName(w, "Game"); });
  // The quest display joins the screen once a quest is taken; its panel stays out beyond the
  // right edge until the quest button slides it in over the buttons there.
  SceneObject* quest = world.findByPath("CanvasQuest/Tampilan");
  SceneObject* questPanel = world.findByPath("CanvasQuest/Tampilan/PanelQuest");
  ASSERT_NE(quest, nullptr);
  ASSERT_NE(questPanel, nullptr);
  quest->setActive(true);
  questPanel->setActive(false);
  for (int i = 0; i < 3; ++i) world.step(1 / 60.0f);

  std::filesystem::path dir = std::filesystem::path(HANTU_BINARY_DIR) / "tests" / "screens";
  std::filesystem::create_directories(dir);
  std::string error;
  EXPECT_TRUE(writePng((dir / (std::string("Game-") + shape.name + ".png")).string(), renderer.width(),
                       renderer.height(), renderer.readPixels(), error))
      << error;

  std::vector<Widget> all = widgets(world);
  ASSERT_GE(all.size(), 10u) << "the stick, the buttons, the bars and counters";
  for (const Widget& w : all) {
    EXPECT_GE(w.rect.x, -0.5f) << w.path;
    EXPECT_GE(w.rect.y, -0.5f) << w.path;
    EXPECT_LE(w.rect.x + w.rect.width, shape.width + 0.5f) << w.path << " leaves the screen on the right";
    EXPECT_LE(w.rect.y + w.rect.height, shape.height + 0.5f) << w.path << " leaves the screen at the bottom";
    if (w.touched) {
      EXPECT_GE(std::min(w.units.width, w.units.height), kFingertip) << w.path << " is smaller than a fingertip";
    }
  }
  for (size_t i = 0; i < all.size(); ++i)
    for (size_t j = i + 1; j < all.size(); ++j)
      EXPECT_FALSE(overlap(all[i].rect, all[j].rect)) << all[i].path << " and " << all[j].path << " overlap";
  world.quit();
}

INSTANTIATE_TEST_SUITE_P(Shapes, GameScreenLayout, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hantu
