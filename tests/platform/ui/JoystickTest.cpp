/*
 * Checks the on-screen stick and the drag area beside it, from the arithmetic on a raw value to
 * real input. The first part calls shape() directly with a table of cases. The second places a
 * stick and a touch field on a canvas and feeds them touches, keys, controller events and values
 * set by a runner, then reads direction() and touchDist(). Pointer positions count y downwards
 * from the top, while the results count up as positive.
 */
#include <SDL.h>

#include "platform/ui/Image.h"
#include "platform/ui/TouchField.h"
#include "platform/ui/VirtualJoystick.h"
#include "platform/ui/UiFixture.h"

namespace hantu::test {
namespace {

// Shaping of a raw stick value ---------------------------------------------------------------

struct ShapeCase {
  const char* name;
  JoystickAxes axes;
  float deadZone;
  bool snapX, snapY;
  Vec2 raw;
  Vec2 expected;
};

const ShapeCase kShapeCases[] = {
    {"half_tilt_is_half", JoystickAxes::Both, 0, false, false, {0.5f, 0}, {0.5f, 0}},
    {"past_the_rim_is_shortened_to_one", JoystickAxes::Both, 0, false, false, {3, 4}, {0.6f, 0.8f}},
    {"inside_the_dead_zone_is_zero", JoystickAxes::Both, 0.2f, false, false, {0.1f, 0.1f}, {0, 0}},
    {"on_the_dead_zone_edge_is_zero", JoystickAxes::Both, 0.5f, false, false, {0.5f, 0}, {0, 0}},
    {"outside_the_dead_zone_is_kept_as_is", JoystickAxes::Both, 0.2f, false, false, {0.3f, 0}, {0.3f, 0}},
    {"horizontal_only_drops_y", JoystickAxes::Horizontal, 0, false, false, {0.4f, 0.9f}, {0.4f, 0}},
    {"vertical_only_drops_x", JoystickAxes::Vertical, 0, false, false, {0.4f, -0.9f}, {0, -0.9f}},
    {"one_axis_dead_zone_uses_the_kept_axis", JoystickAxes::Horizontal, 0.3f, false, false, {0.2f, 0.9f}, {0, 0}},
    {"snap_makes_a_diagonal_full", JoystickAxes::Both, 0, true, true, {0.3f, -0.3f}, {1, -1}},
    {"snap_near_vertical_drops_x", JoystickAxes::Both, 0, true, true, {0.1f, 0.8f}, {0, 1}},
    {"snap_near_horizontal_drops_y", JoystickAxes::Both, 0, true, true, {-0.8f, 0.1f}, {-1, 0}},
    {"snap_x_only_keeps_y_analogue", JoystickAxes::Both, 0, true, false, {0.5f, 0.5f}, {1, 0.5f}},
    {"snap_on_a_one_axis_stick_is_the_sign", JoystickAxes::Horizontal, 0, true, false, {-0.05f, 0.9f}, {-1, 0}},
    {"still_stick_stays_zero_with_snapping", JoystickAxes::Both, 0, true, true, {0, 0}, {0, 0}},
};

// GoogleTest finds this by argument lookup and prints the case by name; without it a failure would
// show the raw bytes of the struct.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

// UiFixture already brings the test base class, so just the parameter interface is added;
// TestWithParam would bring a second one.
class JoystickShape : public UiFixture, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(JoystickShape, applies_axes_dead_zone_and_snapping) {
  const ShapeCase& c = GetParam();
  VirtualJoystick& j = world.createObject("Stick").addComponent<VirtualJoystick>();
  j.axes = c.axes;
  j.deadZone = c.deadZone;
  j.snapX = c.snapX;
  j.snapY = c.snapY;
  Vec2 got = j.shape(c.raw);
  EXPECT_NEAR(got.x, c.expected.x, 1e-5f);
  EXPECT_NEAR(got.y, c.expected.y, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, JoystickShape, ::testing::ValuesIn(kShapeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The stick on screen: 200 x 200 at the lower left, centre (150, 570) in top-left pixels ----

class Stick : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    Canvas& canvas = makeCanvas();
    RectTransform& r = makeBox(canvas, "JoystickKiri", {{0, 0}, {0, 0}, {0, 0}, {50, 50}, {200, 200}});
    stick = &r.object().addComponent<VirtualJoystick>();
    // Anchored at the middle of the stick, so its anchored position is the offset from the centre
    // and reads zero at rest.
    knob = &makeBox(r, "Handle", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 40}});
    stick->handle = knob;
    // Stretches over the right half of the screen, from x 640 to 1280, and so does not overlap the
    // stick.
    RectTransform& f = makeBox(canvas, "TouchField", {{0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    field = &f.object().addComponent<TouchField>();
  }
  VirtualJoystick* stick = nullptr;
  RectTransform* knob = nullptr;
  TouchField* field = nullptr;
  // 50 + 100 from the left, and 720 - 50 - 100 from the top of a screen 720 high.
  const Vec2 centre{150, 570};
};

TEST_F(Stick, dragging_inside_it_moves_it_and_letting_go_centres_it) {
  // The radius is 100, so a touch 50 to the right is half a tilt.
  press({centre.x + 50, centre.y});
  EXPECT_NEAR(stick->horizontal(), 0.5f, 1e-5f);
  EXPECT_NEAR(stick->vertical(), 0, 1e-5f);
  pointAt({centre.x, centre.y - 300});  // far above: up, shortened to one
  frame();
  EXPECT_NEAR(stick->horizontal(), 0, 1e-5f);
  EXPECT_NEAR(stick->vertical(), 1, 1e-5f);
  // The knob stops at the rim, one radius up, however far away the finger is.
  EXPECT_NEAR(knob->anchoredPosition().y, 100, 1e-4f);
  release({centre.x, centre.y - 300});
  EXPECT_EQ(stick->direction(), (Vec2{0, 0}));
}

TEST_F(Stick, press_outside_it_does_not_move_it) {
  press({600, 100});
  EXPECT_EQ(stick->direction(), (Vec2{0, 0}));
}

TEST_F(Stick, keys_drive_it_on_a_desktop) {
  input->pressKey(Key::W);
  input->pressKey(Key::D);
  frame();
  // Two keys give (1, 1), which is shortened to length one like any other raw value.
  EXPECT_NEAR(stick->horizontal(), 0.70710677f, 1e-5f);
  EXPECT_NEAR(stick->vertical(), 0.70710677f, 1e-5f);
  input->releaseKey(Key::W);
  input->pressKey(Key::LeftArrow);  // right and left cancel
  frame();
  EXPECT_EQ(stick->direction(), (Vec2{0, 0}));
  // Neither of these is a direction key, so with the others released the stick must rest.
  input->pressKey(Key::Space);
  input->pressKey(Key::LeftShift);
  input->releaseKey(Key::D);
  input->releaseKey(Key::LeftArrow);
  frame();
  EXPECT_EQ(stick->direction(), (Vec2{0, 0}));
}

TEST_F(Stick, keys_are_ignored_when_switched_off) {
  stick->keyboard = false;
  input->pressKey(Key::UpArrow);
  frame();
  EXPECT_EQ(stick->direction(), (Vec2{0, 0}));
}

TEST_F(Stick, runner_value_holds_until_changed) {
  // Stays in force over several frames without being set again, unlike a drag added by a runner.
  input->setJoystickOverride({0.5f, -0.25f});
  frame();
  frame();
  EXPECT_EQ(stick->direction(), (Vec2{0.5f, -0.25f}));
  input->setJoystickOverride({0, 0});
  frame();
  EXPECT_EQ(stick->direction(), (Vec2{0, 0}));
}

TEST_F(Stick, disabling_it_lets_go) {
  press({centre.x + 50, centre.y});
  stick->object().setActive(false);
  // No release was sent, so the finger's old tilt would still be there if switching off had not
  // cleared it.
  stick->object().setActive(true);
  EXPECT_EQ(stick->direction(), (Vec2{0, 0}));
}

TEST_F(Stick, stick_kept_across_a_scene_load_is_let_go) {
  // Keeps the whole canvas through its root, so the stick still exists after the scene is unloaded
  // and can be asked.
  world.keepAcrossScenes(stick->object().transform().root().object());
  press({centre.x + 50, centre.y});
  world.unloadScene();
  EXPECT_EQ(stick->direction(), (Vec2{0, 0}));
}

TEST_F(Stick, drag_area_reports_this_frames_movement_only) {
  press({900, 300});
  EXPECT_EQ(field->touchDist(), (Vec2{0, 0}));
  // From (900, 300) the pointer moves up on the screen, y falling by 10, which is reported as +10.
  pointAt({930, 290});  // right 30, up 10
  frame();
  EXPECT_EQ(field->touchDist(), (Vec2{30, 10}));
  frame();  // held still
  EXPECT_EQ(field->touchDist(), (Vec2{0, 0}));
  pointAt({920, 290});
  frame();
  EXPECT_EQ(field->touchDist(), (Vec2{-10, 0}));
  release({920, 290});
  EXPECT_EQ(field->touchDist(), (Vec2{0, 0}));
  pointAt({1000, 100});  // moving without a press is no drag
  frame();
  EXPECT_EQ(field->touchDist(), (Vec2{0, 0}));
}

// The press belongs to the stick until it is let go, so the finger passing over the field at (900,
// 300) does not become a drag there.
TEST_F(Stick, drag_that_starts_on_the_stick_does_not_turn_the_camera) {
  press(centre);
  pointAt({900, 300});
  frame();
  EXPECT_EQ(field->touchDist(), (Vec2{0, 0}));
}

TEST_F(Stick, runner_drag_lasts_one_frame) {
  // Drags added before the same frame are summed, (5 + 1, -2 + 0), and used up by it.
  input->addDrag({5, -2});
  input->addDrag({1, 0});
  frame();
  EXPECT_EQ(field->touchDist(), (Vec2{6, -2}));
  frame();
  EXPECT_EQ(field->touchDist(), (Vec2{0, 0}));
}

TEST_F(Stick, a_controller_walks_it_and_turns_the_camera) {
  auto axis = [&](SDL_GameControllerAxis a, Sint16 v) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(a);
    e.caxis.value = v;
    input->handleSdlEvent(e);
  };
  // SDL reports a stick pushed forward as negative, so the sign has to be turned for vertical() to
  // be 1.
  axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);   // left stick forward
  axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);   // right stick full right
  frame();
  EXPECT_NEAR(stick->vertical(), 1, 1e-5f);
  // The look speed is multiplied by the unscaled frame time, so the turn per second does not
  // depend on the frame rate or the time scale.
  EXPECT_NEAR(field->touchDist().x, field->padLookSpeed * world.time().unscaledDeltaTime, 1e-3f);
  // Guards the line above, which would also pass if both sides were zero.
  EXPECT_GT(field->touchDist().x, 0);
  press({centre.x + 50, centre.y});  // a thumb on the screen's stick wins
  EXPECT_NEAR(stick->horizontal(), 0.5f, 1e-5f);
  EXPECT_NEAR(stick->vertical(), 0, 1e-5f);
  release({centre.x + 50, centre.y});
  // SDL sends an axis event when the value changes, so the last value holds until a zero arrives.
  axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
  axis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
  frame();
  EXPECT_EQ(stick->direction(), (Vec2{0, 0}));
  EXPECT_EQ(field->touchDist(), (Vec2{0, 0}));
}

TEST_F(Stick, second_finger_turns_the_camera_while_the_first_holds_the_stick) {
  SDL_Event e{};
  auto finger = [&](Uint32 type, SDL_FingerID id, Vec2 topLeft) {
    e = {};
    e.type = type;
    e.tfinger.fingerId = id;
    // SDL gives finger positions as fractions of the window, hence the division by the 1280 x 720
    // screen.
    e.tfinger.x = topLeft.x / 1280;
    e.tfinger.y = topLeft.y / 720;
    input->handleSdlEvent(e);
  };
  // The id ties later events to the same finger: 7 holds the stick at 90 of 100, 9 moves 40 to the
  // right in the field. Lifting 7 must centre the stick and leave the field pressed by 9.
  finger(SDL_FINGERDOWN, 7, {centre.x + 90, centre.y});
  finger(SDL_FINGERDOWN, 9, {900, 300});
  frame();
  finger(SDL_FINGERMOTION, 9, {940, 300});
  frame();
  EXPECT_NEAR(stick->horizontal(), 0.9f, 1e-4f);
  EXPECT_NEAR(field->touchDist().x, 40, 1e-3f);
  finger(SDL_FINGERUP, 7, {centre.x + 90, centre.y});
  frame();
  EXPECT_EQ(stick->direction(), (Vec2{0, 0}));
  EXPECT_TRUE(field->isPressed());
}

}  // namespace
}  // namespace hantu::test
