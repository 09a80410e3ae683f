/*
 * These tests pin down how anchors, pivot, position and size become screen pixels, and how a
 * canvas picks its scale. Two tables feed parameterised tests, and single tests cover nesting,
 * transforms, refused input and canvas lookup. Each one builds boxes through the fixture and
 * compares screenRect(), scaleFor() or the draw list with numbers worked out by hand. Boxes are
 * placed with y pointing up, while screenRect() counts y down from the top edge, so most expected
 * y values include a flip against the screen height.
 */
#include <cmath>

#include "platform/core/Log.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiFixture.h"

namespace hantu::test {
namespace {

struct LayoutCase {
  // Becomes the suffix of the generated test name, so it must be unique in the table and hold just
  // letters, digits and underscores.
  const char* name;
  Box box;
  ScreenRect expected;  // top-left pixels on a 1280 x 720 canvas of one pixel per unit
};

// GoogleTest finds this overload by argument type and prints the case name on a failure instead of
// a dump of raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

// Size is added to the span between the anchors. For stretched_with_margins the span is 1280 x
// 720, so a size of -20, -40 gives 1260 x 680, and the centred pivot leaves margins of 10 and 20.
// For bottom_left_corner the box runs from 20 to 70 above the bottom edge, so its top is at 720 -
// 70 = 650.
const LayoutCase kLayoutCases[] = {
    {"centred", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}}, {590, 310, 100, 100}},
    {"bottom_left_corner", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {200, 50}}, {10, 650, 200, 50}},
    {"top_right_corner", {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 40}}, {1170, 10, 100, 40}},
    {"stretched_with_margins", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}}, {10, 20, 1260, 680}},
    {"top_bar", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}}, {0, 0, 1280, 80}},
    {"panel_slid_right", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {300, 0}, {100, 50}}, {940, 335, 100, 50}},
    {"middle_half", {{0.25f, 0.25f}, {0.75f, 0.75f}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, {320, 180, 640, 360}},
};

class AnchoredLayout : public UiFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(AnchoredLayout, places_the_rectangle_from_anchors_pivot_and_size) {
  const LayoutCase& c = GetParam();
  Canvas& canvas = makeCanvas();
  RectTransform& r = makeBox(canvas, "Box", c.box);
  ScreenRect got = r.screenRect();
  EXPECT_FLOAT_EQ(got.x, c.expected.x);
  EXPECT_FLOAT_EQ(got.y, c.expected.y);
  EXPECT_FLOAT_EQ(got.width, c.expected.width);
  EXPECT_FLOAT_EQ(got.height, c.expected.height);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnchoredLayout, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ScaleCase {
  const char* name;
  Vec2 screen;
  float match;
  float expected;
  // The two defaults let the plain width and height rows leave these members out.
  ScreenMatchMode mode = ScreenMatchMode::MatchWidthOrHeight;
  bool orientation = false;
};

// The two fits are screen width / 1280 and screen height / 720. A 1280 x 1440 screen gives 1 and
// 2, and a halfway blend of their logarithms gives sqrt(2), not 1.5. Expand takes the smaller fit
// and Shrink the larger: 2520 x 1080 gives 1.96875 and 1.5.
const ScaleCase kScaleCases[] = {
    {"reference_size", {1280, 720}, 0.5f, 1},
    {"double_size", {2560, 1440}, 0.5f, 2},
    {"full_hd", {1920, 1080}, 0.3f, 1.5f},
    {"tall_fit_width", {1280, 1440}, 0, 1},
    {"tall_fit_height", {1280, 1440}, 1, 2},
    {"tall_halfway_blends_in_log_space", {1280, 1440}, 0.5f, std::sqrt(2.0f)},
    {"narrow_fit_width", {640, 720}, 0, 0.5f},
    {"match_outside_range_is_clamped", {1280, 1440}, 3, 2},
    // Expand keeps the whole reference on screen: the canvas is at least 1280 x 720.
    {"expand_wide_fits_the_height", {2520, 1080}, 0, 1.5f, ScreenMatchMode::Expand},
    {"expand_square_fits_the_width", {1024, 768}, 0, 0.8f, ScreenMatchMode::Expand},
    {"expand_portrait_fits_the_width", {1080, 1920}, 0, 0.84375f, ScreenMatchMode::Expand},
    {"shrink_wide_fits_the_width", {2520, 1080}, 0, 1.96875f, ScreenMatchMode::Shrink},
    // Turned with the screen, a portrait phone matches 720 x 1280 and widgets keep their size.
    {"expand_portrait_turned", {1080, 1920}, 0, 1.5f, ScreenMatchMode::Expand, true},
    {"expand_landscape_not_turned", {1920, 1080}, 0, 1.5f, ScreenMatchMode::Expand, true},
    {"blend_portrait_turned", {720, 1280}, 0.5f, 1, ScreenMatchMode::MatchWidthOrHeight, true},
};

class CanvasScaling : public UiFixture, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScaling, blends_width_and_height_fit) {
  const ScaleCase& c = GetParam();
  Canvas& canvas = makeCanvas();
  canvas.scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  canvas.referenceResolution = {1280, 720};
  canvas.matchWidthOrHeight = c.match;
  canvas.screenMatchMode = c.mode;
  canvas.matchOrientation = c.orientation;
  // scaleFor() takes the screen size as an argument, so these cases need no change to the global
  // Screen.
  EXPECT_NEAR(canvas.scaleFor(c.screen), c.expected, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, CanvasScaling, ::testing::ValuesIn(kScaleCases),
                         [](const auto& info) { return std::string(info.param.name); });

using Layout = UiFixture;

TEST_F(Layout, scaled_canvas_scales_rectangles_and_font_sizes) {
  Canvas& canvas = makeCanvas();
  canvas.scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  canvas.referenceResolution = {1280, 720};
  // Screen is shared state. The fixture resets it before and after each test, so this size does
  // not leak into the next one.
  Screen::setSize(2560, 1440);
  RectTransform& r = makeBox(canvas, "Box", {});
  ScreenRect got = r.screenRect();
  EXPECT_FLOAT_EQ(got.x, 1180);
  EXPECT_FLOAT_EQ(got.y, 620);
  EXPECT_FLOAT_EQ(got.width, 200);
  EXPECT_FLOAT_EQ(got.height, 200);
  // rect() answers in canvas units, so it stays at 590, 310 with size 100 while the pixel
  // rectangle is doubled.
  Rect inCanvas = r.rect();
  EXPECT_FLOAT_EQ(inCanvas.x, 590);
  EXPECT_FLOAT_EQ(inCanvas.y, 310);
  EXPECT_FLOAT_EQ(inCanvas.width, 100);
  Text& label = r.object().addComponent<Text>();
  label.setText("12");
  label.fontSize = 14;
  auto items = buildUiDrawList(world, Screen::size());
  ASSERT_EQ(items.size(), 1u);
  // The font follows the canvas scale as well: 14 * 2 = 28.
  EXPECT_FLOAT_EQ(items[0].fontSize, 28);
  EXPECT_FLOAT_EQ(items[0].rect.width, 200);
}

TEST_F(Layout, bad_reference_resolution_draws_unscaled_with_one_warning) {
  LogCapture log;
  Canvas& canvas = makeCanvas();
  canvas.scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  // A zero width would mean dividing by zero, so the scale falls back to 1. The call is made twice
  // to show that the warning is not repeated on every query.
  canvas.referenceResolution = {0, 720};
  EXPECT_FLOAT_EQ(canvas.scaleFor({1280, 720}), 1);
  EXPECT_FLOAT_EQ(canvas.scaleFor({1280, 720}), 1);
  EXPECT_EQ(log.count(LogKind::Warning), 1);
}

TEST_F(Layout, child_is_laid_out_inside_its_parent) {
  Canvas& canvas = makeCanvas();
  RectTransform& parent = makeBox(canvas, "Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200}});
  RectTransform& child = makeBox(parent, "Icon", {{0, 0}, {0, 0}, {0, 0}, {10, 10}, {50, 50}});
  // The panel covers x 440 to 840 and y 260 to 460. The icon starts 10 units in from its bottom
  // left corner, so x is 450 and the top is 460 - 10 - 50 = 400.
  ScreenRect got = child.screenRect();
  EXPECT_FLOAT_EQ(got.x, 450);
  EXPECT_FLOAT_EQ(got.y, 400);
  EXPECT_FLOAT_EQ(got.width, 50);
  EXPECT_FLOAT_EQ(got.height, 50);
}

TEST_F(Layout, transform_scale_grows_the_subtree_about_the_pivot) {
  Canvas& canvas = makeCanvas();
  RectTransform& parent = makeBox(canvas, "Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200}});
  RectTransform& child = makeBox(parent, "Icon", {{0, 0}, {0, 0}, {0, 0}, {10, 10}, {50, 50}});
  // Doubling about the centred pivot puts the panel at x 240 to 1040 and y 160 to 560. The child's
  // offset doubles along with its size, so it sits 20 pixels in: x 260, top 560 - 20 - 100 = 440.
  parent.transform().setLocalScale({2, 2, 2});
  ScreenRect p = parent.screenRect();
  EXPECT_FLOAT_EQ(p.x, 240);
  EXPECT_FLOAT_EQ(p.y, 160);
  EXPECT_FLOAT_EQ(p.width, 800);
  ScreenRect c = child.screenRect();
  EXPECT_FLOAT_EQ(c.x, 260);
  EXPECT_FLOAT_EQ(c.y, 440);
  EXPECT_FLOAT_EQ(c.width, 100);
  EXPECT_FLOAT_EQ(c.height, 100);
}

TEST_F(Layout, zero_scale_hides_the_rectangle) {
  Canvas& canvas = makeCanvas();
  RectTransform& r = makeBox(canvas, "Button", {});
  r.object().addComponent<Text>().setText("x");
  // The text is not empty, so the missing draw item can be put down to the scale alone.
  r.transform().setLocalScale({0, 0, 0});
  EXPECT_TRUE(buildUiDrawList(world, Screen::size()).empty());
}

TEST_F(Layout, transform_position_offsets_the_rectangle) {
  Canvas& canvas = makeCanvas();
  RectTransform& r = makeBox(canvas, "Button", {});
  // Local position is added on top of the anchored layout and points up: 310 - 700 = -390, which
  // is above the screen.
  r.transform().setLocalPosition({0, 700, 0});
  ScreenRect got = r.screenRect();
  EXPECT_FLOAT_EQ(got.x, 590);
  EXPECT_FLOAT_EQ(got.y, -390);
}

TEST_F(Layout, anchored_position_moves_the_panel) {
  Canvas& canvas = makeCanvas();
  RectTransform& r = makeBox(canvas, "Quest", {{1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {300, 0}, {200, 100}});
  // The anchor is the right edge at 1280, so the centre lies at 1580 and the left side at 1480,
  // just off screen. At -300 the centre moves to 980 and the left side to 880.
  EXPECT_FLOAT_EQ(r.screenRect().x, 1480);
  r.setAnchoredX(-300);
  EXPECT_FLOAT_EQ(r.anchoredPosition().x, -300);
  EXPECT_FLOAT_EQ(r.anchoredPosition().y, 0);
  EXPECT_FLOAT_EQ(r.screenRect().x, 880);
}

TEST_F(Layout, non_finite_anchored_position_is_refused_with_one_warning) {
  LogCapture log;
  Canvas& canvas = makeCanvas();
  RectTransform& r = makeBox(canvas, "Quest", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 0}, {100, 100}});
  r.setAnchoredPosition({NAN, 0});
  r.setSizeDelta({INFINITY, 1});
  EXPECT_EQ(r.anchoredPosition(), (Vec2{300, 0}));
  EXPECT_EQ(r.sizeDelta(), (Vec2{100, 100}));
  // One warning for each refused setter call, hence two here. The old values stay in place, and
  // the log names the object.
  EXPECT_EQ(log.count(LogKind::Warning), 2);
  EXPECT_TRUE(log.contains("Quest"));
}

TEST_F(Layout, rectangle_knows_its_canvas) {
  Canvas& canvas = makeCanvas();
  RectTransform& r = makeBox(canvas, "Box", {});
  EXPECT_EQ(r.canvas(), &canvas);
  // An object created without a parent has no canvas above it, and the lookup reports that as
  // null.
  SceneObject& loose = world.createObject("Loose");
  EXPECT_EQ(loose.addComponent<RectTransform>().canvas(), nullptr);
}

}  // namespace
}  // namespace hantu::test
