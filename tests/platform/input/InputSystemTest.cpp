/*
 * Checks how key, pointer, touch and controller events become the state that a frame reads. Tests
 * feed events in, through calls such as pressKey or as SDL events built by hand, then call sample
 * and read the result; a key press shows only after that sample. The fixture packs the three
 * answers about a key or the pointer into one Edges value, to be compared with kDown, kHeld, kUp,
 * kTapped or kNone. Pixel positions depend on Screen, which is shared, so the fixture resets it
 * around its tests. The last test leaves the sampling to World.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Screen.h"

namespace hantu {
namespace {

class Input : public ::testing::Test {
 protected:
  void SetUp() override { Screen::resetToDefault(); }
  // Some tests change the size of Screen, and it would otherwise carry over to tests that do not
  // use this fixture.
  void TearDown() override { Screen::resetToDefault(); }

  struct Edges {
    bool pressed, held, released;
    bool operator==(const Edges&) const = default;
  };
  // Reads all three answers at once, so a test also notices an edge that should not be there.
  Edges key(Key k) const { return {in.keyPressedThisFrame(k), in.keyHeld(k), in.keyReleasedThisFrame(k)}; }
  Edges pointer() const { return {in.pointerPressedThisFrame(), in.pointerHeld(), in.pointerReleasedThisFrame()}; }

  void sdl(const SDL_Event& e) { in.handleSdlEvent(e); }
  // A repeat other than zero marks a key event the system makes while a key stays down.
  SDL_Event keyEvent(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat;
    return e;
  }
  // Positions are as SDL gives them, with y down from the top. The value which names the mouse;
  // SDL_TOUCH_MOUSEID there marks an event SDL made up from a touch.
  SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
  }

  InputSystem in;
  static constexpr Edges kNone{false, false, false};
  // A key counts as held already in the frame of its press.
  static constexpr Edges kDown{true, true, false};
  static constexpr Edges kHeld{false, true, false};
  static constexpr Edges kUp{false, false, true};
  // Pressed and released between two samples: both edges show, but the key is no longer held.
  static constexpr Edges kTapped{true, false, true};
};

TEST_F(Input, key_edges_last_exactly_one_frame) {
  in.pressKey(Key::Space);
  in.sample();
  EXPECT_EQ(key(Key::Space), kDown);
  in.sample();
  EXPECT_EQ(key(Key::Space), kHeld);
  in.releaseKey(Key::Space);
  in.sample();
  EXPECT_EQ(key(Key::Space), kUp);
  in.sample();
  EXPECT_EQ(key(Key::Space), kNone);
}

TEST_F(Input, tap_is_down_now_and_up_one_frame_later) {
  // The tap brings its own release, which waits for the next sample. A press and release made by
  // hand before one sample would give kTapped instead.
  in.tapKey(Key::LeftShift);
  in.sample();
  EXPECT_EQ(key(Key::LeftShift), kDown);
  in.sample();
  EXPECT_EQ(key(Key::LeftShift), kUp);
  in.sample();
  EXPECT_EQ(key(Key::LeftShift), kNone);
}

TEST_F(Input, press_and_release_between_two_samples_give_both_edges) {
  in.pressKey(Key::Enter);
  in.releaseKey(Key::Enter);
  in.pressPointer();
  in.releasePointer();
  in.sample();
  EXPECT_EQ(key(Key::Enter), kTapped);
  EXPECT_EQ(pointer(), kTapped);
}

TEST_F(Input, second_press_while_held_is_no_new_edge) {
  in.pressKey(Key::W);
  in.sample();
  // Already down, so this press changes nothing and the key must not read as pressed again.
  in.pressKey(Key::W);
  in.sample();
  EXPECT_EQ(key(Key::W), kHeld);
  in.releaseKey(Key::A);  // never pressed
  in.sample();
  EXPECT_EQ(key(Key::A), kNone);
}

TEST_F(Input, pointer_reports_pixels_and_viewport_with_y_up) {
  in.setPointer({0.25f, 0.75f});
  in.sample();
  // The default screen is 1280 by 720: 0.25 * 1280 = 320 and 0.75 * 720 = 540.
  EXPECT_EQ(in.pointerPosition(), (Vec2{320, 540}));
  EXPECT_EQ(in.pointerViewport(), (Vec2{0.25f, 0.75f}));
}

TEST_F(Input, pointer_delta_counts_only_movement_while_held) {
  in.setPointerPixels({100, 100});
  in.sample();
  in.setPointerPixels({400, 300});  // moved before the press: where the press happens
  in.pressPointer();
  in.setPointerPixels({410, 305});
  in.sample();
  EXPECT_EQ(in.pointer().pressPosition, (Vec2{400, 300}));
  // Counted from the press at (400, 300) to (410, 305). The jump from (100, 100) came before the
  // press and is left out.
  EXPECT_EQ(in.pointerDelta(), (Vec2{10, 5}));
  in.sample();
  EXPECT_EQ(in.pointerDelta(), (Vec2{0, 0}));
  in.setPointerPixels({420, 300});
  in.releasePointer();
  in.setPointerPixels({900, 900});
  in.sample();
  // From (410, 305), where the last sample left it, to the release at (420, 300). The move to
  // (900, 900) comes after the release and does not count.
  EXPECT_EQ(in.pointerDelta(), (Vec2{10, -5}));
  EXPECT_EQ(in.pointer().releasePosition, (Vec2{420, 300}));
}

TEST_F(Input, pointer_tap_holds_for_one_frame) {
  in.tapPointer();
  in.sample();
  EXPECT_EQ(pointer(), kDown);
  in.sample();
  EXPECT_EQ(pointer(), kUp);
}

TEST_F(Input, non_finite_values_are_refused_with_one_warning_each) {
  LogCapture log;
  // A good value first, to show that the refused one leaves it in place and does not reset it.
  in.setPointer({0.5f, 0.5f});
  in.setPointer({NAN, 0.5f});
  in.setJoystickOverride({INFINITY, 0});
  in.addDrag({0, NAN});
  in.sample();
  EXPECT_EQ(in.pointerViewport(), (Vec2{0.5f, 0.5f}));
  EXPECT_FALSE(in.joystickOverride().has_value());
  EXPECT_EQ(in.codeDrag(), (Vec2{0, 0}));
  // One for each refused call: the pointer, the joystick and the drag.
  EXPECT_EQ(log.count(LogKind::Warning), 3);
}

TEST_F(Input, joystick_value_holds_and_drag_lasts_one_frame) {
  in.setJoystickOverride({1, 0});
  in.addDrag({3, 4});
  in.sample();
  EXPECT_EQ(in.joystickOverride(), (Vec2{1, 0}));
  EXPECT_EQ(in.codeDrag(), (Vec2{3, 4}));
  in.sample();
  EXPECT_EQ(in.joystickOverride(), (Vec2{1, 0}));
  EXPECT_EQ(in.codeDrag(), (Vec2{0, 0}));
  in.clearJoystickOverride();
  in.sample();
  EXPECT_FALSE(in.joystickOverride().has_value());
}

// SDL events -----------------------------------------------------------------------------------

TEST_F(Input, mouse_button_moves_and_presses_the_pointer) {
  sdl(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 20));
  in.sample();
  EXPECT_EQ(pointer(), kDown);
  // SDL counts y from the top and the engine from the bottom: 720 - 20 = 700.
  EXPECT_EQ(in.pointerPosition(), (Vec2{100, 700}));
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 130;
  move.motion.y = 20;
  sdl(move);
  sdl(mouseButton(SDL_MOUSEBUTTONUP, 130, 20));
  in.sample();
  EXPECT_EQ(pointer(), kUp);
  // The button goes up in this same sample, yet the 30 pixels moved before that still count.
  EXPECT_EQ(in.pointerDelta(), (Vec2{30, 0}));
}

TEST_F(Input, right_button_and_made_up_touch_mouse_events_are_ignored) {
  sdl(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT));
  sdl(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  in.sample();
  EXPECT_EQ(pointer(), kNone);
}

TEST_F(Input, first_finger_is_the_pointer_and_others_are_extra_contacts) {
  SDL_Event e{};
  e.type = SDL_FINGERDOWN;
  e.tfinger.fingerId = 11;
  // SDL gives finger positions as fractions of the window, with y down: 0.5 * 1280 = 640 and (1 -
  // 0.25) * 720 = 540. The second finger reuses the event, so only its x changes, to 0.75 * 1280 =
  // 960.
  e.tfinger.x = 0.5f;
  e.tfinger.y = 0.25f;
  sdl(e);
  e.tfinger.fingerId = 12;
  e.tfinger.x = 0.75f;
  sdl(e);
  in.sample();
  EXPECT_EQ(pointer(), kDown);
  EXPECT_EQ(in.pointerPosition(), (Vec2{640, 540}));
  ASSERT_EQ(in.activeContacts().size(), 2u);
  // Contacts have numbers of their own: the second finger is 1 here, not SDL's 12.
  EXPECT_EQ(in.activeContacts()[1]->id, 1);
  EXPECT_EQ(in.activeContacts()[1]->position, (Vec2{960, 540}));
  e.type = SDL_FINGERUP;
  e.tfinger.fingerId = 11;
  e.tfinger.x = 0.5f;
  sdl(e);
  in.sample();
  EXPECT_EQ(pointer(), kUp);
  // The lifted finger is still listed in the frame of its release, so the second one keeps its
  // index. It does not take over as the pointer, which reads as released.
  EXPECT_TRUE(in.activeContacts()[1]->held);
}

TEST_F(Input, keys_come_by_their_place_and_repeats_are_not_presses) {
  sdl(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_W));
  in.sample();
  EXPECT_EQ(key(Key::W), kDown);
  // The repeat flag is set, so the key stays held with no new press.
  sdl(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_W, 1));
  in.sample();
  EXPECT_EQ(key(Key::W), kHeld);
  sdl(keyEvent(SDL_KEYUP, SDL_SCANCODE_W));
  in.sample();
  EXPECT_EQ(key(Key::W), kUp);
}


// Game controllers -----------------------------------------------------------------------------

SDL_Event padButton(Uint32 type, SDL_GameControllerButton button) {
  SDL_Event e{};
  e.type = type;
  e.cbutton.button = static_cast<Uint8>(button);
  return e;
}

// Axis values run from -32768 to 32767, and tests send one event for each axis they move.
SDL_Event padAxis(SDL_GameControllerAxis axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = static_cast<Uint8>(axis);
  e.caxis.value = value;
  return e;
}

TEST_F(Input, a_controller_button_presses_every_key_it_stands_for) {
  sdl(padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));  // jumps and pages a conversation
  in.sample();
  EXPECT_EQ(key(Key::J), kDown);
  EXPECT_EQ(key(Key::Space), kDown);
  sdl(padButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A));
  in.sample();
  EXPECT_EQ(key(Key::J), kUp);
  EXPECT_EQ(key(Key::Space), kUp);
  sdl(padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_GUIDE));  // stands for nothing
  in.sample();
  // Goes through all keys, which also shows that the release of J and Space lasted only one frame.
  for (int k = 0; k < kKeyCount; ++k) EXPECT_EQ(key(static_cast<Key>(k)), kNone) << k;
}

TEST_F(Input, a_key_held_by_the_keyboard_and_a_controller_lets_go_when_both_do) {
  sdl(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT));
  sdl(padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B));
  in.sample();
  EXPECT_EQ(key(Key::LeftShift), kDown);
  sdl(keyEvent(SDL_KEYUP, SDL_SCANCODE_LSHIFT));
  // The trigger takes hold before B is let go, so LeftShift has a holder in each sample until the
  // trigger drops too.
  sdl(padAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767));  // the left trigger runs too
  in.sample();
  EXPECT_EQ(key(Key::LeftShift), kHeld);
  sdl(padButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_B));
  in.sample();
  EXPECT_EQ(key(Key::LeftShift), kHeld);
  // 9000 of 32767 is about 0.27, so the trigger no longer counts as pressed and the last holder is
  // gone.
  sdl(padAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 9000));  // under half way
  in.sample();
  EXPECT_EQ(key(Key::LeftShift), kUp);
}

struct StickCase {
  const char* name;
  Sint16 x, y;  // as SDL reports them: y down
  Vec2 expected;
};
class PadStick : public Input, public ::testing::WithParamInterface<StickCase> {};

TEST_P(PadStick, reads_with_y_up_beyond_a_dead_zone) {
  const StickCase& c = GetParam();
  sdl(padAxis(SDL_CONTROLLER_AXIS_LEFTX, c.x));
  sdl(padAxis(SDL_CONTROLLER_AXIS_LEFTY, c.y));
  // The right stick gets the two axes swapped. Expected y is already the negative of the raw y, so
  // padLook x is -expected.y, and padLook y is -expected.x. For half_way_down that gives (0.5, 0).
  sdl(padAxis(SDL_CONTROLLER_AXIS_RIGHTX, c.y));  // the right stick turned the other way
  sdl(padAxis(SDL_CONTROLLER_AXIS_RIGHTY, c.x));
  in.sample();
  EXPECT_NEAR(in.padStick().x, c.expected.x, 1e-3f);
  EXPECT_NEAR(in.padStick().y, c.expected.y, 1e-3f);
  EXPECT_NEAR(in.padLook().x, -c.expected.y, 1e-3f);
  EXPECT_NEAR(in.padLook().y, -c.expected.x, 1e-3f);
}

// Drift of 3000 on both axes has a length of about 0.13, inside the dead zone of 0.15. The corner
// has a raw length of about 1.41 and is cut to 1, which leaves 0.7071 on each axis.
INSTANTIATE_TEST_SUITE_P(Cases, PadStick,
                         ::testing::Values(StickCase{"centred", 0, 0, {0, 0}},
                                           StickCase{"drift_inside_the_dead_zone", 3000, -3000, {0, 0}},
                                           StickCase{"full_right", 32767, 0, {1, 0}},
                                           StickCase{"full_up", 0, -32768, {0, 1}},
                                           // 0.575 of the way: (0.575 - 0.15) / 0.85 = 0.5
                                           StickCase{"half_way_down", 0, 18841, {0, -0.5f}},
                                           StickCase{"corner_is_no_faster", 32767, 32767, {0.7071f, -0.7071f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Input, unplugging_a_controller_lets_go_of_what_it_held_only) {
  sdl(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_K));
  sdl(padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_X));  // attack, also held by K
  sdl(padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_LEFTSHOULDER));
  sdl(padAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767));
  in.sample();
  SDL_Event gone{};
  gone.type = SDL_CONTROLLERDEVICEREMOVED;
  gone.cdevice.which = 12345;  // no such controller is open
  sdl(gone);
  in.sample();
  // K has two holders and the keyboard's is left, so it stays down without a new edge. Digit1 was
  // held by the left shoulder button alone and goes up.
  EXPECT_EQ(key(Key::K), kHeld);
  EXPECT_EQ(key(Key::Digit1), kUp);
  EXPECT_EQ(in.padStick(), (Vec2{0, 0}));
  sdl(padAxis(SDL_CONTROLLER_AXIS_LEFTY, 0));  // a later event does not bring the old tilt back
  in.sample();
  EXPECT_EQ(in.padStick(), (Vec2{0, 0}));
}

TEST_F(Input, losing_focus_lets_go_of_everything) {
  sdl(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT));
  sdl(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
  sdl(padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_LEFTSTICK));  // runs too
  sdl(padAxis(SDL_CONTROLLER_AXIS_RIGHTX, -32768));
  in.sample();
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  sdl(e);
  in.sample();
  // Held by the keyboard and by the stick button, and both let go at once.
  EXPECT_EQ(key(Key::LeftShift), kUp);
  EXPECT_EQ(pointer(), kUp);
  EXPECT_EQ(in.padLook(), (Vec2{0, 0}));
  sdl(padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_LEFTSTICK));  // pressed again: a new press
  in.sample();
  EXPECT_EQ(key(Key::LeftShift), kDown);
}

TEST_F(Input, window_resize_sets_the_screen_size) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  // For this event data1 is the new width and data2 the new height.
  e.window.data1 = 800;
  e.window.data2 = 600;
  sdl(e);
  // Read without a sample, as the size changes while the event is handled.
  EXPECT_EQ(Screen::width(), 800);
  EXPECT_EQ(Screen::height(), 600);
}

struct ScancodeCase {
  SDL_Scancode code;
  Key key;
};

class Scancodes : public Input, public ::testing::WithParamInterface<ScancodeCase> {};

TEST_P(Scancodes, map_to_the_engine_key) {
  sdl(keyEvent(SDL_KEYDOWN, GetParam().code));
  in.sample();
  EXPECT_TRUE(in.keyPressedThisFrame(GetParam().key)) << keyName(GetParam().key);
}

// Both the main and the keypad Enter map to Key::Enter, so the engine does not tell them apart.
INSTANTIATE_TEST_SUITE_P(
    Keys, Scancodes,
    ::testing::Values(ScancodeCase{SDL_SCANCODE_SPACE, Key::Space}, ScancodeCase{SDL_SCANCODE_LSHIFT, Key::LeftShift},
                      ScancodeCase{SDL_SCANCODE_A, Key::A}, ScancodeCase{SDL_SCANCODE_D, Key::D},
                      ScancodeCase{SDL_SCANCODE_S, Key::S}, ScancodeCase{SDL_SCANCODE_UP, Key::UpArrow},
                      ScancodeCase{SDL_SCANCODE_LEFT, Key::LeftArrow}, ScancodeCase{SDL_SCANCODE_ESCAPE, Key::Escape},
                      ScancodeCase{SDL_SCANCODE_RETURN, Key::Enter}, ScancodeCase{SDL_SCANCODE_KP_ENTER, Key::Enter},
                      ScancodeCase{SDL_SCANCODE_0, Key::Digit0}, ScancodeCase{SDL_SCANCODE_1, Key::Digit1},
                      ScancodeCase{SDL_SCANCODE_9, Key::Digit9}));

// Names the runner's steps use ----------------------------------------------------------------

struct NameCase {
  const char* name;
  // Holds no value where the name must not be recognised.
  std::optional<Key> key;
};

class KeyNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(KeyNames, parse) { EXPECT_EQ(keyFromName(GetParam().name), GetParam().key); }

// Case does not matter ("space", "d"), and some keys have a second name, such as Left, Esc, Return
// or Alpha3. The whole name has to fit: "Spacebar" is not Space, and "Alpha" without a digit is no
// key.
INSTANTIATE_TEST_SUITE_P(
    Names, KeyNames,
    ::testing::Values(NameCase{"Space", Key::Space}, NameCase{"space", Key::Space}, NameCase{"LeftShift", Key::LeftShift},
                      NameCase{"W", Key::W}, NameCase{"d", Key::D}, NameCase{"UpArrow", Key::UpArrow},
                      NameCase{"Left", Key::LeftArrow}, NameCase{"Escape", Key::Escape}, NameCase{"Esc", Key::Escape},
                      NameCase{"Enter", Key::Enter}, NameCase{"Return", Key::Enter}, NameCase{"7", Key::Digit7},
                      NameCase{"Alpha3", Key::Digit3}, NameCase{"", std::nullopt}, NameCase{"Spacebar", std::nullopt},
                      NameCase{"Alpha", std::nullopt}));

TEST(KeyNamesRoundTrip, every_key_reads_back_from_its_name) {
  // Needs the values of Key to run from 0 to kKeyCount - 1 without gaps. A key whose name does not
  // parse back to it fails here.
  for (int i = 0; i < kKeyCount; ++i) {
    Key k = static_cast<Key>(i);
    EXPECT_EQ(keyFromName(keyName(k)), k) << keyName(k);
  }
}

// Screen and the frame -------------------------------------------------------------------------

TEST_F(Input, screen_refuses_an_empty_size_and_keeps_the_last_good_one) {
  LogCapture log;
  EXPECT_TRUE(Screen::setSize(1920, 1080));
  EXPECT_FALSE(Screen::setSize(0, 0));
  EXPECT_EQ(Screen::size(), (Vec2{1920, 1080}));
  // The good size is taken silently; only the refused one is logged.
  EXPECT_EQ(log.count(LogKind::Warning), 1);
}

TEST(InputInTheFrame, is_sampled_by_the_world_each_frame) {
  World world;
  InputSystem& in = world.need<InputSystem>();
  in.pressKey(Key::Escape);
  // The press waits until the world samples, so nothing shows before the first step.
  EXPECT_FALSE(in.keyPressedThisFrame(Key::Escape));
  world.step(1.0f / 60);
  EXPECT_TRUE(in.keyPressedThisFrame(Key::Escape));
  world.step(1.0f / 60);
  // The second step samples again and ends the edge, while the key itself stays down.
  EXPECT_FALSE(in.keyPressedThisFrame(Key::Escape));
  EXPECT_TRUE(in.keyHeld(Key::Escape));
}

}  // namespace
}  // namespace hantu
