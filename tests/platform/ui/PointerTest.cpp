/*
 * These tests check who receives a click: which widget is on top, when a press and release count
 * as a click, and when the pointer falls through to the world. Input is queued on the InputSystem
 * and takes effect when a frame steps the world, so a test must run frames before it looks at its
 * counters. The first fixture overlaps two counting buttons, and the second puts a clickable
 * object behind the interface through a picker callback.
 */
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFixture.h"

namespace hantu::test {
namespace {

// Two buttons overlapping in the middle of the screen: A from x 540 to 690, B from 590 to 740.
class Overlap : public UiFixture {
 protected:
  void SetUp() override {
    // The base must run first: it installs the interface and fetches the input system that every
    // pointer helper uses.
    UiFixture::SetUp();
    canvas = &makeCanvas();
    a = &addButton(*canvas, "A", {-25, 0});
    b = &addButton(*canvas, "B", {25, 0});
    a->onClick.addListener([this] { ++clicksA; });
    b->onClick.addListener([this] { ++clicksB; });
  }

  Button& addButton(Component& parent, const std::string& name, Vec2 at) {
    RectTransform& r = makeBox(parent, name, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, at, {150, 100}});
    // The image gives the button a picture to draw, which the draw list tests below count and read
    // colours from.
    r.object().addComponent<Image>();
    return r.object().addComponent<Button>();
  }

  Canvas* canvas = nullptr;
  Button* a = nullptr;
  Button* b = nullptr;
  int clicksA = 0, clicksB = 0;
  const Vec2 overlap{640, 360};
  const Vec2 onlyA{560, 360};
};

TEST_F(Overlap, later_sibling_is_on_top) {
  click(overlap);
  EXPECT_EQ(clicksA, 0);
  EXPECT_EQ(clicksB, 1);
}

TEST_F(Overlap, a_click_raises_the_hook_exactly_once) {
  press(onlyA);
  EXPECT_EQ(clicksA, 0);  // a press alone is not a click
  release(onlyA);
  EXPECT_EQ(clicksA, 1);
  frame();
  frame();
  EXPECT_EQ(clicksA, 1);
}

// Both events arrive before a single frame, so the button must not depend on seeing the pointer
// held down at a frame boundary.
TEST_F(Overlap, press_and_release_between_two_frames_still_clicks) {
  pointAt(onlyA);
  input->pressPointer();
  input->releasePointer();
  frame();
  EXPECT_EQ(clicksA, 1);
}

// A tap is spread over two frames: the first handles the press and the second the release, so the
// count is still 0 in between.
TEST_F(Overlap, tap_clicks_on_the_following_frame) {
  pointAt(onlyA);
  input->tapPointer();
  frame();
  EXPECT_EQ(clicksA, 0);
  frame();
  EXPECT_EQ(clicksA, 1);
}

TEST_F(Overlap, release_over_another_button_clicks_neither) {
  press(onlyA);
  // x 730 lies beyond A's right edge at 690 but inside B, so the press and the release land on
  // different buttons.
  release({730, 360});
  EXPECT_EQ(clicksA, 0);
  EXPECT_EQ(clicksB, 0);
}

TEST_F(Overlap, inactive_button_is_neither_hit_nor_drawn) {
  b->object().setActive(false);
  click(overlap);
  EXPECT_EQ(clicksA, 1);
  EXPECT_EQ(clicksB, 0);
  EXPECT_EQ(buildUiDrawList(world, Screen::size()).size(), 1u);
}

TEST_F(Overlap, not_pressable_button_lets_the_pointer_through) {
  b->setInteractable(false);
  click(overlap);
  EXPECT_EQ(clicksA, 1);
  EXPECT_EQ(clicksB, 0);
}

// Pressability matters at release too, not just when the press begins.
TEST_F(Overlap, button_made_not_pressable_while_held_does_not_click) {
  press(onlyA);
  a->setInteractable(false);
  release(onlyA);
  EXPECT_EQ(clicksA, 0);
}

TEST_F(Overlap, higher_sort_order_canvas_is_on_top_whatever_the_creation_order) {
  Canvas& over = makeCanvas("Over", 5);
  Button& c = addButton(over, "C", {-25, 0});
  int clicksC = 0;
  c.onClick.addListener([&] { ++clicksC; });
  // C sits on a canvas of order 5. Raising the first canvas to 10 puts B on top, and lowering it
  // to 0 gives the same point to C, so a changed order takes effect on the next click.
  canvas->sortOrder = 10;
  click(overlap);
  EXPECT_EQ(clicksB, 1);
  EXPECT_EQ(clicksC, 0);
  canvas->sortOrder = 0;
  click(overlap);
  EXPECT_EQ(clicksC, 1);
}

TEST_F(Overlap, label_on_a_button_does_not_block_it) {
  // The default box is 100 units wide and centred on B, so it spans x 615 to 715 and covers the
  // point clicked.
  RectTransform& label = makeBox(*b, "Label", {});
  label.object().addComponent<Text>().setText("Serang");
  click(overlap);
  EXPECT_EQ(clicksB, 1);
}

TEST_F(Overlap, plain_picture_on_top_blocks_the_buttons_below) {
  // Stretched over the whole canvas and created last, the cover lies above both buttons. It stops
  // the click although it has no listener of its own.
  RectTransform& cover = makeBox(*canvas, "Cover", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  cover.object().addComponent<Image>();
  click(overlap);
  EXPECT_EQ(clicksA + clicksB, 0);
  cover.object().getComponent<Image>()->raycastTarget = false;
  click(overlap);
  EXPECT_EQ(clicksB, 1);
}

TEST_F(Overlap, click_listener_that_throws_is_reported_and_the_frame_goes_on) {
  LogCapture log;
  // Added after the counting listener from SetUp, so the count reaches 1 before the exception is
  // thrown.
  b->onClick.addListener([] { throw std::runtime_error("boom"); });
  click(overlap);
  EXPECT_EQ(clicksB, 1);
  EXPECT_TRUE(log.contains("boom"));
}

TEST_F(Overlap, not_pressable_button_is_drawn_dimmed) {
  b->setInteractable(false);
  b->object().getComponent<Image>()->color = {1, 0.5f, 1, 1};
  auto items = buildUiDrawList(world, Screen::size());
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].color, Color::white());
  const Color t = b->disabledTint;
  // The tint multiplies the image colour channel by channel, and the image keeps its own colour,
  // which is back once the button is pressable again.
  EXPECT_EQ(items[1].color, (Color{t.r, 0.5f * t.g, t.b, t.a}));
  b->setInteractable(true);
  EXPECT_EQ(buildUiDrawList(world, Screen::size())[1].color, (Color{1, 0.5f, 1, 1}));
}

TEST_F(Overlap, click_entry_does_nothing_while_not_pressable) {
  // Calling click() directly skips the pointer but still respects the pressable flag, so just the
  // first call counts.
  a->click();
  a->setInteractable(false);
  a->click();
  EXPECT_EQ(clicksA, 1);
}

// The 3D scene behind the interface: a stand-in picker that "hits" one object whenever the
// pointer is in the left half of the screen.
struct Clickable : Component {
  int clicks = 0;
  void onPointerClick() override { ++clicks; }
};

class WorldClicks : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    target = &world.createObject("Marker").addComponent<Clickable>();
    // Counting the calls lets a test tell "the picker was not asked" apart from "the picker found
    // nothing".
    world.subsystem<UiSystem>()->setWorldPicker([this](World&, Vec2 p) -> SceneObject* {
      ++picks;
      return p.x < 640 ? &target->object() : nullptr;
    });
  }
  Clickable* target = nullptr;
  int picks = 0;
};

TEST_F(WorldClicks, click_over_no_widget_reaches_the_object) {
  click({100, 100});
  EXPECT_EQ(target->clicks, 1);
}

TEST_F(WorldClicks, press_on_the_object_and_release_elsewhere_is_no_click) {
  press({100, 100});
  release({1000, 100});
  EXPECT_EQ(target->clicks, 0);
}

TEST_F(WorldClicks, widget_over_the_object_takes_the_click) {
  Canvas& canvas = makeCanvas();
  // The anchors cover the left half of the screen, exactly where the picker would report a hit.
  // The picks count stays 0 because a widget hit ends the search before the world is asked.
  makeBox(canvas, "Panel", {{0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}).object().addComponent<Image>();
  click({100, 100});
  EXPECT_EQ(target->clicks, 0);
  EXPECT_EQ(picks, 0);
}

TEST_F(WorldClicks, disabled_component_is_not_told) {
  // The picker still returns the object; it is the disabled component that gets no call.
  target->setEnabled(false);
  click({100, 100});
  EXPECT_EQ(target->clicks, 0);
}

}  // namespace
}  // namespace hantu::test
