// The game screen and its panels on five shapes of screen (16:9, 19.5:9, 4:3, 9:16 portrait,
// 21:9): every widget a player touches or reads stays on screen, none covers another, nothing
// is drawn over one, and the game screen's touch targets keep a fingertip's size. Each shape is
// drawn offscreen too, and the picture written under the build folder (tests/screens/) for a
// person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "game/GameSystem.h"
#include "platform/core/Asset.h"
#include "platform/core/World.h"
#include "platform/data/SceneLoader.h"
#include "platform/input/Screen.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/VirtualJoystick.h"
#include "quests/TavroDevQuestSystem.h"
#include "TestSupport.h"

namespace hantu {
namespace {
using test::frames;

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
  std::set<uint64_t> drawn;  // the draw items of its own graphics and those under it
};

// Opened one at a time over the running game, as a player opens them: shown, or its button
// clicked, or both (a panel that slides in from a part of the screen that is shown first).
struct Panel {
  const char* path;
  const char* button = nullptr;
  bool show = true;
  bool texts = false;  // its lines are read too: nothing may cover them
  void (*state)() = nullptr;  // brings the game into the state the panel is looked at in
  const char* picture = nullptr;  // the picture's name, when the path alone does not tell it
};

// A quest under way in a target phase, after an earlier phase was done (its badge is up).
void questUnderWay() {
  game::TavroDevQuestSystem& qs = *game::TavroDevQuestSystem::instance;
  qs.QuestAktif = AssetLibrary::instance().load<game::TavroQuest>("data/quests/UsirBocil.json");
  qs.GantiQuest();
  qs.CheckCanvasQuest();
  qs.Bar_Notif->setActive(true);
}

// The same quest done and waiting for its claim, its panel closed as the player left it.
void questWaitingForClaim() {
  questUnderWay();
  game::TavroDevQuestSystem& qs = *game::TavroDevQuestSystem::instance;
  for (int i = 0; i < 100 && !qs.IsSelesai; ++i) qs.CheckQuest("Bocil");
  ASSERT_TRUE(qs.IsSelesai);
  if (qs.IsKebuka) qs.BtnBukaMenuQuest();
}

const Panel kPanels[] = {
    {"CanvasJeda"},
    {"CanvasSelesai"},
    {"CanvasUpgrade"},
    {"PanelPengaturan/Kartu"},
    {"CanvasQuest/Tampilan", "CanvasQuest/Tampilan/TombolQuest", true, true, questUnderWay},
    {"CanvasQuest/Tampilan", "CanvasQuest/Tampilan/TombolQuest", true, true, questWaitingForClaim,
     "CanvasQuest-claim"},
    {"CanvasPercakapan/UiPercakapan", nullptr, true, true},
    {"Peta", "CanvasTombolPeta/TombolPeta", false},
};
// Shown during play next to the game screen: the quest button while a quest runs (its panel
// slid away), a talk button by a villager.
const char* const kShownInPlay[] = {"CanvasQuest/Tampilan", "CanvasInteraksi/BicaraPakLurah"};
const char* const kSlidAway = "CanvasQuest/Tampilan/PanelQuest";

bool overlap(const ScreenRect& a, const ScreenRect& b) {
  const float eps = 0.5f;
  return a.x + a.width > b.x + eps && b.x + b.width > a.x + eps && a.y + a.height > b.y + eps &&
         b.y + b.height > a.y + eps;
}

uint64_t drawId(const Component& c) { return (static_cast<uint64_t>(c.id().index) << 32) | c.id().generation; }

std::set<uint64_t> graphicsUnder(SceneObject& root) {
  std::set<uint64_t> ids;
  std::vector<SceneObject*> stack{&root};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    for (SceneObject* child : o->transform().children()) stack.push_back(child);
    if (auto* g = o->getComponent<Graphic>()) ids.insert(drawId(*g));
  }
  return ids;
}

// What a player touches (buttons, sliders, the stick) and reads (bars, the score and coin
// counters, and with texts set every line that says something) under a root that is shown.
std::vector<Widget> widgetsUnder(SceneObject& root, const SceneObject* skipped = nullptr, bool texts = false) {
  std::vector<Widget> out;
  game::GameSystem* hub = game::GameSystem::instance.get();
  std::vector<SceneObject*> stack{&root};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    if (!o->activeInHierarchy() || o == skipped) continue;
    for (SceneObject* child : o->transform().children()) stack.push_back(child);
    auto* selectable = o->getComponent<Selectable>();
    bool touched = (selectable && selectable->interactable()) || o->getComponent<VirtualJoystick>();
    auto* label = o->getComponent<Text>();
    bool read = selectable || (hub && (o == hub->Bar_Score.get() || o == hub->Bar_Uang.get())) ||
                (texts && label && !label->text().empty());
    if (!touched && !read) continue;
    auto* rt = o->getComponent<RectTransform>();
    if (!rt) continue;
    out.push_back({o->path(), rt->screenRect(), rt->rect(), touched, graphicsUnder(*o)});
  }
  return out;
}

// Whether anything that is not the widget's own is drawn over its middle, solid enough to hide it.
const UiDrawItem* drawnOver(const Widget& w, const std::vector<UiDrawItem>& items) {
  size_t last = items.size();
  for (size_t i = 0; i < items.size(); ++i)
    if (w.drawn.count(items[i].sourceId)) last = i;
  if (last == items.size()) return nullptr;
  const Vec2 middle{w.rect.x + w.rect.width / 2, w.rect.y + w.rect.height / 2};
  for (size_t i = last + 1; i < items.size(); ++i)
    if (!w.drawn.count(items[i].sourceId) && items[i].color.a >= 0.5f && items[i].rect.contains(middle))
      return &items[i];
  return nullptr;
}

// A panel that is tapped as a whole (the talk view turns its page) holds its own buttons: they
// lie over it by design, and the one in front takes the tap.
bool nested(const Widget& a, const Widget& b) {
  auto within = [](const std::string& inner, const std::string& outer) {
    return inner.size() > outer.size() && inner.compare(0, outer.size(), outer) == 0 && inner[outer.size()] == '/';
  };
  return within(a.path, b.path) || within(b.path, a.path);
}

// Panels are held to all of it but the fingertip: their buttons are still smaller.
void expectLaidOut(const std::vector<Widget>& all, const std::vector<UiDrawItem>& items, int width, int height,
                   bool fingertips = true) {
  for (const Widget& w : all) {
    EXPECT_GE(w.rect.x, -0.5f) << w.path;
    EXPECT_GE(w.rect.y, -0.5f) << w.path;
    EXPECT_LE(w.rect.x + w.rect.width, width + 0.5f) << w.path << " leaves the screen on the right";
    EXPECT_LE(w.rect.y + w.rect.height, height + 0.5f) << w.path << " leaves the screen at the bottom";
    if (fingertips && w.touched) {
      EXPECT_GE(std::min(w.units.width, w.units.height), kFingertip - 0.01f) << w.path << " is smaller than a fingertip";
    }
    if (const UiDrawItem* over = drawnOver(w, items))
      ADD_FAILURE() << w.path << " is hidden under an item drawn over it"
                    << (over->text.empty() ? "" : " (text \"" + over->text + "\")");
  }
  for (size_t i = 0; i < all.size(); ++i)
    for (size_t j = i + 1; j < all.size(); ++j)
      if (!nested(all[i], all[j])) {
        EXPECT_FALSE(overlap(all[i].rect, all[j].rect)) << all[i].path << " and " << all[j].path << " overlap";
      }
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

  // The Game scene on this shape, run until the scene's curtain has lifted.
  RenderSystem& startGame(World& world) {
    Screen::setSize(GetParam().width, GetParam().height);
    RenderSystem& renderer = world.addSubsystem(std::make_unique<RenderSystem>());
    renderer.setUiSource(buildUiDrawList);
    Session::loadFirstScene(world, "Game", [](World& w) { SceneLoader::loadByName(w, "Game"); });
    frames(world, 60);
    return renderer;
  }
  void writePicture(RenderSystem& renderer, const std::string& what) {
    std::filesystem::path dir = std::filesystem::path(HANTU_BINARY_DIR) / "tests" / "screens";
    std::filesystem::create_directories(dir);
    std::string error, name = what + "-" + GetParam().name + ".png";
    for (char& c : name)
      if (c == '/') c = '-';
    EXPECT_TRUE(writePng((dir / name).string(), renderer.width(), renderer.height(), renderer.readPixels(), error))
        << error;
  }
  std::vector<UiDrawItem> drawList(World& world) {
    return buildUiDrawList(world, {float(GetParam().width), float(GetParam().height)});
  }

  static Session* session;
  static Window* window;
};

Session* GameScreenLayout::session = nullptr;
Window* GameScreenLayout::window = nullptr;

TEST_P(GameScreenLayout, keeps_every_widget_on_screen_apart_and_finger_sized) {
  ASSERT_NE(window, nullptr);
  World world;
  RenderSystem& renderer = startGame(world);
  for (const char* path : kShownInPlay) {
    SceneObject* shown = world.findByPath(path);
    ASSERT_NE(shown, nullptr) << path;
    shown->setActive(true);
  }
  frames(world, 2);
  writePicture(renderer, "Game");

  std::vector<Widget> all;
  const SceneObject* slidAway = world.findByPath(kSlidAway);
  ASSERT_NE(slidAway, nullptr);
  for (Canvas* canvas : Canvas::rootCanvases(world)) {
    std::vector<Widget> some = widgetsUnder(canvas->object(), slidAway);
    all.insert(all.end(), some.begin(), some.end());
  }
  ASSERT_GE(all.size(), 10u) << "the stick, the buttons, the bars and counters";
  expectLaidOut(all, drawList(world), GetParam().width, GetParam().height);
  world.quit();
}

TEST_P(GameScreenLayout, lays_out_every_panel_on_screen_and_apart) {
  ASSERT_NE(window, nullptr);
  World world;
  RenderSystem& renderer = startGame(world);
  for (const Panel& p : kPanels) {
    SCOPED_TRACE(p.path);
    SceneObject* panel = world.findByPath(p.path);
    ASSERT_NE(panel, nullptr);
    if (p.show) panel->setActive(true);
    frames(world, 2);
    if (p.state) p.state();
    if (p.button) {
      SceneObject* button = world.findByPath(p.button);
      ASSERT_TRUE(button && button->getComponent<Button>()) << p.button;
      button->getComponent<Button>()->click();
    }
    frames(world, 30);
    writePicture(renderer, p.picture ? p.picture : p.path);
    std::vector<Widget> all = widgetsUnder(*panel, nullptr, p.texts);
    EXPECT_FALSE(all.empty()) << "a panel with nothing to touch or read";
    expectLaidOut(all, drawList(world), GetParam().width, GetParam().height, false);
    panel->setActive(false);
    frames(world, 2);
  }
  world.quit();
}

INSTANTIATE_TEST_SUITE_P(Shapes, GameScreenLayout, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hantu
