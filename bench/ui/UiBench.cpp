// A game screen's worth of interface: how long laying it out, hit-testing it, drawing it and
// rewriting its counters take per frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/input/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiSystem.h"

namespace hantu {
namespace {

// Both anchors are the same point, so the size delta is the box's own size and does not stretch
// with the parent. The world owns the returned component.
RectTransform& box(World& world, Transform& parent, Vec2 anchor, Vec2 size) {
  SceneObject& o = world.createObject("Box", &parent);
  RectTransform& r = o.addComponent<RectTransform>();
  r.setAnchorMin(anchor);
  r.setAnchorMax(anchor);
  r.setSizeDelta(size);
  return r;
}

// 50 panels of 10 buttons: 500 widgets, each a picture and a button, on a scaled canvas.
struct Screenful {
  World world;
  // Borrowed pointers to components the world owns, valid as long as this struct lives. The list
  // stays empty when withLabels is false.
  std::vector<Text*> labels;
  Screenful(int panels, int perPanel, bool withLabels) {
    installInterface(world);
    SceneObject& root = world.createObject("Canvas");
    root.addComponent<Canvas>();
    for (int p = 0; p < panels; ++p) {
      // Panels fill a grid of 10 columns and 5 rows, each anchored at the middle of its cell:
      // panel 23 lands at (0.35, 0.5). A panel numbered 50 or more would be anchored above the top
      // of the canvas.
      RectTransform& panel = box(world, root.transform(), {(p % 10) / 10.0f + 0.05f, (p / 10) / 5.0f + 0.1f}, {120, 140});
      // Panels are drawn but cannot be hit, which leaves the buttons as the targets.
      panel.object().addComponent<Image>().raycastTarget = false;
      for (int b = 0; b < perPanel; ++b) {
        // With 10 buttons in a panel 140 high the anchors are 14 units apart, so buttons 12 high
        // leave gaps of 2.
        RectTransform& r = box(world, panel.transform(), {0.5f, b / static_cast<float>(perPanel)}, {100, 12});
        r.object().addComponent<Image>();
        r.object().addComponent<Button>();
        if (withLabels) {
          Text& t = r.object().addComponent<Text>();
          t.setText("0");
          labels.push_back(&t);
        }
      }
    }
  }
};

void BM_LayoutAndHitTest500Widgets(benchmark::State& state) {
  Screen::resetToDefault();
  Screenful s(50, 10, false);
  std::vector<UiSystem::Target> targets;
  float x = 0;
  for (auto _ : state) {
    UiSystem::collectTargets(s.world, Screen::size(), targets);
    // The pointer sweeps along y = 360 in steps of 7.3 and returns to 0 after passing 1270, about
    // 175 positions in all. Varying it keeps hit tests from always ending at the same widget or
    // gap.
    x = x > 1270 ? 0 : x + 7.3f;
    UiSystem::Hit hit = UiSystem::hitTest(targets, {x, 360});
    benchmark::DoNotOptimize(hit);
  }
  state.counters["targets"] = static_cast<double>(targets.size());
}
BENCHMARK(BM_LayoutAndHitTest500Widgets)->Unit(benchmark::kMicrosecond);

void BM_DrawList500Widgets(benchmark::State& state) {
  Screen::resetToDefault();
  Screenful s(50, 10, false);
  size_t items = 0;
  for (auto _ : state) {
    auto list = buildUiDrawList(s.world, Screen::size());
    items = list.size();
    benchmark::DoNotOptimize(list.data());
  }
  state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_DrawList500Widgets)->Unit(benchmark::kMicrosecond);

// A counter-heavy frame: every one of 100 labels gets a new number, then the screen is drawn.
void BM_Change100LabelsAndDraw(benchmark::State& state) {
  Screen::resetToDefault();
  Screenful s(10, 10, true);
  int n = 0;
  for (auto _ : state) {
    // The number keeps counting across frames, so a label never receives the text it already
    // shows: the first label gets 1, then 101, then 201. Repeated values could let setText skip
    // its work.
    for (Text* t : s.labels) t->setText(std::to_string(++n));
    auto list = buildUiDrawList(s.world, Screen::size());
    benchmark::DoNotOptimize(list.data());
  }
}
BENCHMARK(BM_Change100LabelsAndDraw)->Unit(benchmark::kMicrosecond);

// No draw list is built, so work that is put off until drawing appears only in the benchmark
// above.
void BM_Change100LabelsOnly(benchmark::State& state) {
  Screen::resetToDefault();
  Screenful s(10, 10, true);
  int n = 0;
  for (auto _ : state)
    for (Text* t : s.labels) t->setText(std::to_string(++n));
}
BENCHMARK(BM_Change100LabelsOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hantu
