/*
 * These tests cover the widgets' own state: slider values and hooks, image fill, text, toggles,
 * loading from JSON, cloning and sliding panels. Most set values through the public setters and
 * read them back, from the draw list where drawing matters. Several follow one rule: setters clamp
 * what is out of range, refuse what is not finite with a warning, and raise a hook just for a real
 * change. Pointer and tween tests also have to step frames before the result shows.
 */
#include <nlohmann/json.hpp>

#include "platform/core/LoadContext.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiTween.h"
#include "platform/ui/UiFixture.h"

namespace hantu::test {
namespace {

// Slider values -------------------------------------------------------------------------------

struct SliderCase {
  const char* name;
  float min, max;
  bool whole;
  float set;
  float expected;
  // Position of the expected value within the range, from 0 to 1, which the fill image must show
  // as well.
  float fraction;
};

// The fraction is (value - min) / (max - min), so -6 in -10 to -2 gives 4 / 8 = 0.5. An empty
// range would divide by zero and has to report 0. Whole numbers are rounded before the fraction is
// taken: 2.6 becomes 3, which is 0.3 of 10.
const SliderCase kSliderCases[] = {
    {"inside_the_range", 0, 150, false, 137.5f, 137.5f, 137.5f / 150},
    {"above_the_maximum", 0, 150, false, 200, 150, 1},
    {"below_the_minimum", 0, 150, false, -20, 0, 0},
    {"whole_numbers_round", 0, 10, true, 2.6f, 3, 0.3f},
    {"whole_numbers_clamp_after_rounding", 0, 10, true, 10.4f, 10, 1},
    {"empty_range", 5, 5, false, 7, 5, 0},
    {"negative_range", -10, -2, false, -6, -6, 0.5f},
};

class SliderValues : public UiFixture, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(SliderValues, clamps_into_the_range_and_fills_to_the_fraction) {
  const SliderCase& c = GetParam();
  Canvas& canvas = makeCanvas();
  RectTransform& bar = makeBox(canvas, "Darah", {});
  Slider& s = bar.object().addComponent<Slider>();
  Image& fill = makeBox(bar, "Fill", {}).object().addComponent<Image>();
  s.fillImage = &fill;
  // The range and rounding are set before the value because setValue() clamps against the limits
  // in force at that moment.
  s.setMinValue(c.min);
  s.setMaxValue(c.max);
  s.setWholeNumbers(c.whole);
  s.setValue(c.set);
  EXPECT_FLOAT_EQ(s.value(), c.expected);
  EXPECT_NEAR(s.normalizedValue(), c.fraction, 1e-6f);
  EXPECT_NEAR(fill.fillAmount(), c.fraction, 1e-6f);
  // The test does not set the fill method itself; the slider has to switch its fill image to a
  // horizontal fill.
  EXPECT_EQ(fill.fillMethod, FillMethod::Horizontal);
}

INSTANTIATE_TEST_SUITE_P(Cases, SliderValues, ::testing::ValuesIn(kSliderCases),
                         [](const auto& info) { return std::string(info.param.name); });

class SliderHook : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    Canvas& canvas = makeCanvas();
    // With the pivot on the left edge and the anchor at the centre, the track starts at x 640 and
    // runs 200 pixels to the right.
    SceneObject& o = makeBox(canvas, "Zoom", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {0, 0}, {200, 20}}).object();
    o.addComponent<Image>();  // the track, which catches the pointer
    slider = &o.addComponent<Slider>();
    slider->setMaxValue(100);
    // The listener gets no argument and reads the slider back, so these tests also require the new
    // value to be stored before the hook is raised.
    slider->onValueChanged.addListener([this] { seen.push_back(slider->value()); });
  }
  Slider* slider = nullptr;
  std::vector<float> seen;
};

TEST_F(SliderHook, raised_once_per_change_with_the_clamped_value) {
  slider->setValue(40);
  slider->setValue(40);
  slider->setValue(500);
  slider->setValue(900);
  // The second 40 changes nothing. 500 is clamped to 100, and 900 clamps to the same 100, so it is
  // silent as well.
  EXPECT_EQ(seen, (std::vector<float>{40, 100}));
}

TEST_F(SliderHook, lowering_the_maximum_clamps_the_value_and_raises_the_hook) {
  slider->setValue(80);
  // Shrinking the range changes the value from 80 to 50, and that counts as a change like any
  // other.
  slider->setMaxValue(50);
  EXPECT_FLOAT_EQ(slider->value(), 50);
  EXPECT_EQ(seen, (std::vector<float>{80, 50}));
}

TEST_F(SliderHook, quiet_while_inactive_and_when_asked) {
  slider->setValueWithoutNotify(30);
  slider->object().setActive(false);
  // An inactive slider still stores the value; just the hook stays quiet.
  slider->setValue(60);
  EXPECT_FLOAT_EQ(slider->value(), 60);
  EXPECT_TRUE(seen.empty());
}

TEST_F(SliderHook, non_finite_value_is_refused_with_one_warning) {
  LogCapture log;
  slider->setValue(25);
  slider->setValue(NAN);
  slider->setMaxValue(INFINITY);
  EXPECT_FLOAT_EQ(slider->value(), 25);
  EXPECT_FLOAT_EQ(slider->maxValue(), 100);
  // Two refused calls, one warning each. The refused maximum leaves the range at 100.
  EXPECT_EQ(log.count(LogKind::Warning), 2);
  EXPECT_TRUE(log.contains("Zoom"));
}

TEST_F(SliderHook, dragging_along_it_sets_the_value) {
  // The slider spans x 640..840 on screen.
  press({690, 360});
  // (690 - 640) / 200 of the range 0 to 100 is 25, and x 790 gives 75 in the same way.
  EXPECT_FLOAT_EQ(slider->value(), 25);
  pointAt({790, 360});
  frame();
  EXPECT_FLOAT_EQ(slider->value(), 75);
  // The slider keeps following the pointer outside its own rectangle as long as the press lasts,
  // and the value stops at the end of the range.
  pointAt({2000, 360});  // past the end, still held
  frame();
  EXPECT_FLOAT_EQ(slider->value(), 100);
  release({2000, 360});
  // The release happens where the value is already 100, so it adds no fourth entry.
  EXPECT_EQ(seen, (std::vector<float>{25, 75, 100}));
}

// Images --------------------------------------------------------------------------------------

struct FillCase {
  float set;
  float expected;
};

class ImageFill : public UiFixture, public ::testing::WithParamInterface<FillCase> {};

TEST_P(ImageFill, is_clamped_to_zero_through_one) {
  Image& img = makeBox(makeCanvas(), "Bar", {}).object().addComponent<Image>();
  img.setFillAmount(GetParam().set);
  EXPECT_FLOAT_EQ(img.fillAmount(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ImageFill,
                         ::testing::Values(FillCase{0.25f, 0.25f}, FillCase{-20.0f / 100, 0}, FillCase{1.5f, 1},
                                           FillCase{0, 0}, FillCase{1, 1}));

TEST_F(UiFixture, non_finite_fill_is_refused_with_one_warning) {
  LogCapture log;
  Image& img = makeBox(makeCanvas(), "Bar", {}).object().addComponent<Image>();
  img.setFillAmount(0.4f);
  // NAN cannot be clamped into a range by ordinary comparisons, so it is refused and the earlier
  // 0.4 stays.
  img.setFillAmount(NAN);
  EXPECT_FLOAT_EQ(img.fillAmount(), 0.4f);
  EXPECT_EQ(log.count(LogKind::Warning), 1);
}

TEST_F(UiFixture, filled_image_reports_its_fill_and_an_empty_one_draws_nothing) {
  Image& img = makeBox(makeCanvas(), "Bar", {}).object().addComponent<Image>();
  img.fillMethod = FillMethod::Horizontal;
  img.setFillAmount(0.3f);
  auto items = buildUiDrawList(world, Screen::size());
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].fillMethod, FillMethod::Horizontal);
  EXPECT_FLOAT_EQ(items[0].fillAmount, 0.3f);
  // An image with no texture still produces a draw item, with a null texture.
  EXPECT_EQ(items[0].texture, nullptr);
  // At zero fill nothing would be visible, so the item is left out of the list altogether.
  img.setFillAmount(0);
  EXPECT_TRUE(buildUiDrawList(world, Screen::size()).empty());
}

// Labels --------------------------------------------------------------------------------------

TEST_F(UiFixture, text_with_markup_is_drawn_as_it_stands) {
  Text& label = makeBox(makeCanvas(), "Nama", {}).object().addComponent<Text>();
  // The tags, the ampersand and the backslash followed by n must all reach the draw list
  // unchanged, with none of them interpreted.
  const std::string raw = "<b>Kunti</b> <color=red>10</color> & \\n";
  label.setText(raw);
  label.bold = false;
  auto items = buildUiDrawList(world, Screen::size());
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].kind, UiDrawItem::Kind::Text);
  EXPECT_EQ(items[0].text, raw);
  EXPECT_FALSE(items[0].bold);
  EXPECT_EQ(items[0].color, Color::white());
}

TEST_F(UiFixture, writing_the_same_text_again_changes_nothing) {
  Text& label = makeBox(makeCanvas(), "Koin", {}).object().addComponent<Text>();
  label.setText("10");
  uint32_t v = label.version();
  label.setText("10");
  EXPECT_EQ(label.version(), v);
  label.setText("11");
  // Exactly one step per real change. The draw item carries the same number, so whoever draws the
  // list can tell when the text has changed.
  EXPECT_EQ(label.version(), v + 1);
  EXPECT_EQ(buildUiDrawList(world, Screen::size())[0].textVersion, v + 1);
}

TEST_F(UiFixture, later_siblings_and_children_are_drawn_over_earlier_ones) {
  Canvas& back = makeCanvas("Back", 1);
  Canvas& front = makeCanvas("Front", 2);
  // The front canvas is filled first on purpose, so creation order alone would give the wrong
  // result. Canvases go by sort order, and within one a parent comes first, then its children,
  // then the next sibling.
  makeBox(front, "F", {}).object().addComponent<Text>().setText("front");
  RectTransform& panel = makeBox(back, "Panel", {});
  panel.object().addComponent<Text>().setText("panel");
  makeBox(panel, "Child", {}).object().addComponent<Text>().setText("child");
  makeBox(back, "Sibling", {}).object().addComponent<Text>().setText("sibling");
  std::vector<std::string> order;
  for (auto& item : buildUiDrawList(world, Screen::size())) order.push_back(item.text);
  EXPECT_EQ(order, (std::vector<std::string>{"panel", "child", "sibling", "front"}));
}

// Toggle ---------------------------------------------------------------------------------------

TEST_F(UiFixture, toggle_flips_on_click_and_shows_its_checkmark) {
  RectTransform& box = makeBox(makeCanvas(), "Sound", {});
  // The image on the box gives the pointer something to hit.
  box.object().addComponent<Image>();
  Toggle& toggle = box.object().addComponent<Toggle>();
  Image& check = makeBox(box, "Check", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10}})
                     .object()
                     .addComponent<Image>();
  // The checkmark lies right under the click point at 640, 360, so it is taken out of hit testing
  // and the box receives the click.
  check.raycastTarget = false;
  toggle.checkmark = &check;
  // Fixes the starting state before the listener is attached, so this call is not counted among
  // the changes.
  toggle.setIsOn(false);
  int changes = 0;
  toggle.onValueChanged.addListener([&] { ++changes; });
  click({640, 360});
  EXPECT_TRUE(toggle.isOn());
  EXPECT_TRUE(check.enabled());
  // The second click hides the checkmark again by disabling the image component; its object stays
  // active.
  click({640, 360});
  EXPECT_FALSE(toggle.isOn());
  EXPECT_FALSE(check.enabled());
  EXPECT_EQ(changes, 2);
}

// Registration: the names scene data and the runner use ----------------------------------------

struct Loaded {
  const char* type;
  const char* json;
};

class DesignerFields : public UiFixture, public ::testing::WithParamInterface<Loaded> {};

// Each row looks up a type by name, adds it to an object and loads JSON into its fields. The check
// is that the names and value formats are accepted without an exception; the loaded values are not
// compared.
TEST_P(DesignerFields, load_through_their_registered_names) {
  const TypeInfo* type = Registry::instance().find(GetParam().type);
  ASSERT_NE(type, nullptr);
  SceneObject& o = world.createObject("Loaded", &makeCanvas().transform());
  Component* c = o.addComponent(*type);
  ASSERT_NE(c, nullptr);
  LoadContext ctx;
  // The context is given the world the object lives in before any field is loaded.
  ctx.world = &world;
  EXPECT_NO_THROW(loadFields(*type, c, nlohmann::json::parse(GetParam().json), ctx, {}));
}

// The type name doubles as the test name, so a second row for the same type would clash with the
// first.
INSTANTIATE_TEST_SUITE_P(
    Names, DesignerFields,
    ::testing::Values(
        Loaded{"RectTransform", R"({"anchorMin":[0,1],"anchorMax":[1,1],"pivot":[0.5,1],"anchoredPosition":[300,0],"sizeDelta":[0,80]})"},
        Loaded{"Canvas", R"({"sortOrder":2,"scaleMode":"ScaleWithScreenSize","referenceResolution":[1280,720],"screenMatchMode":"MatchWidthOrHeight","matchWidthOrHeight":0.5,"matchOrientation":false,"scaleFactor":1})"},
        Loaded{"Image", R"({"color":[1,0,0,1],"raycastTarget":false,"fillMethod":"Horizontal","fillAmount":0.5,"fillFromEnd":true})"},
        Loaded{"Text", R"({"text":"Target : 0/5","fontSize":20,"alignment":"UpperLeft","bold":true,"color":[1,1,1,1]})"},
        Loaded{"Button", R"({"interactable":false,"disabledTint":[0.5,0.5,0.5,0.5],"onClick":[]})"},
        Loaded{"Slider", R"({"minValue":0,"maxValue":150,"wholeNumbers":false,"value":150,"direction":"LeftToRight"})"},
        Loaded{"Toggle", R"({"isOn":true})"},
        Loaded{"VirtualJoystick", R"({"handleRange":1,"deadZone":0.1,"axes":"Both","snapX":false,"snapY":false,"keyboard":true})"}),
    [](const auto& info) { return std::string(info.param.type); });

TEST_F(UiFixture, loaded_fill_amount_goes_through_the_clamp) {
  SceneObject& o = world.createObject("Bar", &makeCanvas().transform());
  Image& img = o.addComponent<Image>();
  LoadContext ctx;
  ctx.world = &world;
  // Loading must end with the same result as setFillAmount(): 1.5 is stored as 1, so scene data
  // cannot bring in a fill outside 0 to 1.
  loadFields(*img.type(), &img, nlohmann::json::parse(R"({"fillAmount": 1.5})"), ctx, {});
  EXPECT_FLOAT_EQ(img.fillAmount(), 1);
}

TEST_F(UiFixture, clone_keeps_text_fill_value_and_pressable_flag) {
  SceneObject& bar = world.createObject("InfoDarah", &makeCanvas().transform());
  bar.addComponent<RectTransform>().setAnchoredPosition({12, 34});
  bar.addComponent<Text>().setText("Bocil");
  bar.addComponent<Image>().setFillAmount(0.25f);
  Slider& s = bar.addComponent<Slider>();
  // The maximum goes first so that 80 lies within the range when it is set.
  s.setMaxValue(150);
  s.setValue(80);
  s.setInteractable(false);
  // The copy is read through its own components, covering state held by four component types on
  // one object.
  SceneObject& copy = world.clone(bar);
  EXPECT_EQ(copy.getComponent<RectTransform>()->anchoredPosition(), (Vec2{12, 34}));
  EXPECT_EQ(copy.getComponent<Text>()->text(), "Bocil");
  EXPECT_FLOAT_EQ(copy.getComponent<Image>()->fillAmount(), 0.25f);
  EXPECT_FLOAT_EQ(copy.getComponent<Slider>()->maxValue(), 150);
  EXPECT_FLOAT_EQ(copy.getComponent<Slider>()->value(), 80);
  EXPECT_FALSE(copy.getComponent<Slider>()->interactable());
}

// Sliding panels ------------------------------------------------------------------------------

TEST_F(UiFixture, anchored_x_tween_slides_the_panel_and_keeps_y) {
  RectTransform& panel = makeBox(makeCanvas(), "UI_Quest", {{1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {300, 40}, {200, 100}});
  tweenAnchoredX(panel, -300, 0.5f);
  // Frames last 1/60 s, so 15 of them reach 0.25 s, halfway through the tween. The checks ask just
  // for a place strictly between the two ends, which leaves the easing curve open.
  for (int i = 0; i < 15; ++i) frame();
  float mid = panel.anchoredPosition().x;
  EXPECT_LT(mid, 300);
  EXPECT_GT(mid, -300);
  // 45 frames make 0.75 s, well past the 0.5 s duration, so the panel must rest exactly on the
  // target without overshooting.
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_FLOAT_EQ(panel.anchoredPosition().x, -300);
  EXPECT_FLOAT_EQ(panel.anchoredPosition().y, 40);
}

}  // namespace
}  // namespace hantu::test
