/*
 * Collects input from SDL events and from calls by game code as queued events, and turns them into
 * per-frame state when sample() runs. Held flags, positions and key states change only there, so
 * readers see one consistent picture between two samples. Contact 0 is shared by the mouse, a
 * finger and the code-driven pointer; the other contacts belong to further fingers. Keys count as
 * held while at least one holder has them down: holder 0 is the keyboard and code, higher ones are
 * controller buttons and triggers. Finger slots, raw stick values and trigger states are updated
 * at once, as events arrive.
 */
#include "platform/input/InputSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/input/Screen.h"

namespace hantu {
namespace {

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Returns true when the value was refused, so callers simply return. A NaN that got into a
// contact's position would spread to the deltas computed from it.
bool refuseNonFinite(Vec2 v, const char* what) {
  if (finite(v)) return false;
  Log::warning(std::string("input: refused a ") + what + " that is not a finite number (" +
               std::to_string(v.x) + ", " + std::to_string(v.y) + ")");
  return true;
}

// The two range checks rely on letters and digits being consecutive in both SDL's scancodes and
// Key: SDL_SCANCODE_C is two past A, so it gives Key::A + 2.
std::optional<Key> keyFromScancode(SDL_Scancode code) {
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
    return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
  // SDL numbers the digit row 1..9 then 0.
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
    return static_cast<Key>(static_cast<int>(Key::Digit1) + (code - SDL_SCANCODE_1));
  switch (code) {
    case SDL_SCANCODE_0: return Key::Digit0;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Enter;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT: return Key::RightShift;
    case SDL_SCANCODE_LCTRL: return Key::LeftControl;
    case SDL_SCANCODE_RCTRL: return Key::RightControl;
    case SDL_SCANCODE_LALT: return Key::LeftAlt;
    case SDL_SCANCODE_RALT: return Key::RightAlt;
    case SDL_SCANCODE_UP: return Key::UpArrow;
    case SDL_SCANCODE_DOWN: return Key::DownArrow;
    case SDL_SCANCODE_LEFT: return Key::LeftArrow;
    case SDL_SCANCODE_RIGHT: return Key::RightArrow;
    // Keys without a mapping give no value, and handleSdlEvent then queues nothing.
    default: return std::nullopt;
  }
}

// Mouse events come in window points; on a high-density display the screen may have more
// pixels than that.
Vec2 mousePixels(Uint32 windowId, int x, int y) {
  // The scale stays 1 when the window is already gone or reports no size, which also avoids
  // dividing by zero.
  float sx = 1, sy = 1;
  if (SDL_Window* w = SDL_GetWindowFromID(windowId)) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    if (ww > 0 && wh > 0) {
      // For a window 800 points wide on a screen of 1600 pixels this is 2, so a click at x = 100
      // lands on pixel 200.
      sx = static_cast<float>(Screen::width()) / ww;
      sy = static_cast<float>(Screen::height()) / wh;
    }
  }
  // SDL counts y from the top, the contacts from the bottom: on a screen 1000 pixels high with a
  // scale of 1, y = 200 becomes 800.
  return {x * sx, static_cast<float>(Screen::height()) - y * sy};
}

// SDL gives touch positions as fractions of the window from the top left, so y = 0.25 on a screen
// 1000 pixels high becomes 750.
Vec2 fingerPixels(float x, float y) {
  return {x * Screen::width(), (1.0f - y) * Screen::height()};
}

}  // namespace

// The reverse of setPointer: pixels of contact 0 back to fractions of the screen.
Vec2 InputSystem::pointerViewport() const {
  Vec2 s = Screen::size();
  return {contacts_[0].position.x / s.x, contacts_[0].position.y / s.y};
}

// Meant to run once per frame. It clears the one-frame flags, applies the queued events in order,
// moves the second halves of taps into the queue, and rebuilds the list of active contacts last,
// when their state is final.
void InputSystem::sample() {
  for (int i = 0; i < kMaxContacts; ++i) {
    Contact& c = contacts_[i];
    c.id = i;
    c.pressedThisFrame = c.releasedThisFrame = false;
    c.delta = {};
  }
  for (KeyState& k : keys_) k.pressed = k.released = false;
  // Hands over the drag summed up since the last sample and starts again from zero, so it counts
  // for one frame only.
  drag_ = pendingDrag_;
  pendingDrag_ = {};

  std::vector<Event> events;
  events.swap(pending_);
  for (const Event& e : events) apply(e);
  // Moved after the queue has been applied, so the release of a tap waits for the next sample. A
  // tap made before sample 5 is pressed in 5 and released in 6, ahead of anything queued in
  // between.
  pending_ = std::move(nextFrame_);
  nextFrame_.clear();

  active_.clear();
  // Contact 0 is listed even when nothing is pressed, so a hovering mouse still has a position.
  // The others appear while held and in the frame of their release.
  active_.push_back(&contacts_[0]);
  for (int i = 1; i < kMaxContacts; ++i)
    if (contacts_[i].held || contacts_[i].releasedThisFrame) active_.push_back(&contacts_[i]);
}

// Events add up within a frame: a Down and an Up in the same sample leave held false but both
// pressedThisFrame and releasedThisFrame true.
void InputSystem::apply(const Event& e) {
  switch (e.type) {
    case Event::Type::Move: {
      Contact& c = contacts_[e.contact];
      // Must come before the position is overwritten. While held, moves from x = 10 to 14 and then
      // to 20 give 4 + 6 = 10; moves without a press add nothing.
      if (c.held) c.delta += e.value - c.position;
      c.position = e.value;
      break;
    }
    case Event::Type::Down: {
      Contact& c = contacts_[e.contact];
      // A second Down keeps the first press position and does not count as a new press.
      if (c.held) break;
      c.held = c.pressedThisFrame = true;
      // Takes the current position, which is why the SDL handlers move the contact before they
      // queue its Down.
      c.pressPosition = c.position;
      break;
    }
    case Event::Type::Up: {
      Contact& c = contacts_[e.contact];
      // An Up with no press before it, for example after releaseAll, reports no release.
      if (!c.held) break;
      c.held = false;
      c.releasedThisFrame = true;
      c.releasePosition = c.position;
      break;
    }
    case Event::Type::KeyDown: keyDown(e.key, e.contact); break;
    case Event::Type::KeyUp: keyUp(e.key, e.contact); break;
    case Event::Type::PadStick: padStick_ = e.value; break;
    case Event::Type::PadLook: padLook_ = e.value; break;
    case Event::Type::PadGone:
      padStick_ = padLook_ = {};
      // Lets go for the holders a controller can use and skips 0, so a key also held on the
      // keyboard stays down. keyUp ignores holders that did not have the key.
      for (int k = 0; k < kKeyCount; ++k)
        for (int holder = 1; holder < 64; ++holder) keyUp(static_cast<Key>(k), holder);
      break;
    case Event::Type::Joystick: joystick_ = e.value; break;
    case Event::Type::JoystickClear: joystick_.reset(); break;
    case Event::Type::ReleaseAll:
      for (int i = 0; i < kMaxContacts; ++i) apply({Event::Type::Up, i});
      for (KeyState& k : keys_) {
        // Clears the key whoever holds it. Only keys that were down report a release.
        if (k.held) k.released = true;
        k.held = false;
        k.holders = 0;
      }
      padStick_ = padLook_ = {};
      break;
  }
}

void InputSystem::keyDown(Key key, int holder) {
  KeyState& k = keys_[index(key)];
  if (!k.held) k.pressed = true;
  // One bit per holder, so `holder` must be 0 to 63. The 64-bit one matters: shifting a plain int
  // that far would be undefined.
  k.holders |= uint64_t(1) << holder;
  k.held = true;
}

// Releases the key only when its last holder lets go. With Space held by the keyboard (bit 0) and
// by pad button A (bit 1), holders is 3; the keyboard's release leaves 2 and the key stays held
// until the pad lets go too.
void InputSystem::keyUp(Key key, int holder) {
  KeyState& k = keys_[index(key)];
  const uint64_t bit = uint64_t(1) << holder;
  // Drops a release from a holder that has no claim on the key, such as the real key-up that
  // arrives after ReleaseAll.
  if (!(k.holders & bit)) return;
  k.holders &= ~bit;
  if (k.holders) return;
  k.held = false;
  k.released = true;
}

// Code feeding -------------------------------------------------------------------------------

void InputSystem::setPointer(Vec2 viewport) {
  if (refuseNonFinite(viewport, "pointer position")) return;
  Vec2 s = Screen::size();
  // Fractions to pixels: 0.5 on a screen 1920 wide is 960.
  moveContact(0, {viewport.x * s.x, viewport.y * s.y});
}

void InputSystem::setPointerPixels(Vec2 pixels) {
  if (refuseNonFinite(pixels, "pointer position")) return;
  moveContact(0, pixels);
}

void InputSystem::pressPointer() { push({Event::Type::Down, 0}); }
void InputSystem::releasePointer() { push({Event::Type::Up, 0}); }

void InputSystem::tapPointer() {
  push({Event::Type::Down, 0});
  // Put off to the next frame so that the press is visible as held for one sample.
  nextFrame_.push_back({Event::Type::Up, 0});
}

// Code uses holder 0, the same as the keyboard, so a release from either ends the hold for both.
void InputSystem::pressKey(Key key) { push({Event::Type::KeyDown, 0, {}, key}); }
void InputSystem::releaseKey(Key key) { push({Event::Type::KeyUp, 0, {}, key}); }

void InputSystem::tapKey(Key key) {
  push({Event::Type::KeyDown, 0, {}, key});
  nextFrame_.push_back({Event::Type::KeyUp, 0, {}, key});
}

void InputSystem::setJoystickOverride(Vec2 value) {
  if (refuseNonFinite(value, "joystick value")) return;
  push({Event::Type::Joystick, 0, value});
}

void InputSystem::clearJoystickOverride() { push({Event::Type::JoystickClear}); }

// Does not go through the event queue; several calls before a sample simply add up.
void InputSystem::addDrag(Vec2 pixels) {
  if (refuseNonFinite(pixels, "drag")) return;
  pendingDrag_ += pixels;
}

void InputSystem::releaseAll() {
  // Forgets the fingers at once. One that is still on the screen is then ignored until it is
  // lifted and put down again, since motion does not create a slot.
  fingers_.fill(-1);
  mouseDown_ = false;
  // Without this the next event for one stick axis would bring back the old value of the other.
  padStickRaw_ = padLookRaw_ = {};
  triggerHeld_[0] = triggerHeld_[1] = false;
  push({Event::Type::ReleaseAll});
}

// Controllers ----------------------------------------------------------------------------------

std::span<const Key> InputSystem::keysForPadButton(int button) {
  // The arrays are static because the returned span only points at them and has to stay valid
  // after the call.
  static constexpr Key kJump[] = {Key::J, Key::Space};  // jumps, and pages a conversation
  static constexpr Key kAttack[] = {Key::K};
  static constexpr Key kRun[] = {Key::LeftShift};       // runs while held
  static constexpr Key kTalk[] = {Key::E, Key::T};      // talks to someone, takes a teleport point
  static constexpr Key kCamera[] = {Key::C};            // first or third person
  static constexpr Key kSkill1[] = {Key::Digit1};
  static constexpr Key kSkill2[] = {Key::Digit2};
  static constexpr Key kPause[] = {Key::Escape};
  static constexpr Key kMap[] = {Key::M};
  static constexpr Key kQuests[] = {Key::Q};
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return kJump;
    case SDL_CONTROLLER_BUTTON_X: return kAttack;
    // Both buttons give the same key but act as separate holders, so letting go of one keeps
    // running while the other is down.
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return kRun;
    case SDL_CONTROLLER_BUTTON_Y: return kTalk;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return kCamera;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return kSkill1;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return kSkill2;
    case SDL_CONTROLLER_BUTTON_START: return kPause;
    case SDL_CONTROLLER_BUTTON_BACK: return kMap;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return kQuests;
    default: return {};
  }
}

namespace {
// Triggers press their key past half way; they are held by these holders (after the buttons).
constexpr int kLeftTriggerHolder = 1 + SDL_CONTROLLER_BUTTON_MAX;
// Button b is holder 1 + b, so the buttons end at SDL_CONTROLLER_BUTTON_MAX and the triggers take
// the two numbers after it. They must stay below 64 to fit the holder bits.
constexpr int kRightTriggerHolder = 2 + SDL_CONTROLLER_BUTTON_MAX;
constexpr float kStickDeadZone = 0.15f;

// The raw range is -32768 to 32767, so each side has its own divisor and both ends reach exactly
// -1 and 1.
float axisValue(Sint16 raw) { return raw < 0 ? raw / 32768.0f : raw / 32767.0f; }

// Beyond the dead zone the stick reads from 0 again, so a slight push still walks slowly.
Vec2 deadZoned(Vec2 v) {
  const float m = v.length();
  if (m <= kStickDeadZone) return {};
  // A length of 0.575 gives (0.575 - 0.15) / 0.85 = 0.5. The cap at 1 keeps diagonals, which can
  // be longer than 1, from moving faster.
  const float scaled = std::min(1.0f, (m - kStickDeadZone) / (1 - kStickDeadZone));
  return v * (scaled / m);
}
}  // namespace

void InputSystem::handleController(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      if (!SDL_GameControllerOpen(e.cdevice.which))
        Log::warning(std::string("input: a game controller could not be opened: ") + SDL_GetError());
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      // For a removal `which` is the instance id, while for an added device it is the index to
      // open.
      if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.cdevice.which)) SDL_GameControllerClose(pad);
      padStickRaw_ = padLookRaw_ = {};
      triggerHeld_[0] = triggerHeld_[1] = false;
      push({Event::Type::PadGone});
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      // A button may stand for several keys, all pressed and released together. Adding 1 keeps
      // button 0 apart from the keyboard's holder 0.
      for (Key key : keysForPadButton(e.cbutton.button))
        push({e.type == SDL_CONTROLLERBUTTONDOWN ? Event::Type::KeyDown : Event::Type::KeyUp, 1 + e.cbutton.button, {}, key});
      break;
    case SDL_CONTROLLERAXISMOTION: {
      const float v = axisValue(e.caxis.value);
      switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: padStickRaw_.x = v; break;
        case SDL_CONTROLLER_AXIS_LEFTY: padStickRaw_.y = -v; break;  // SDL's y is down
        case SDL_CONTROLLER_AXIS_RIGHTX: padLookRaw_.x = v; break;
        case SDL_CONTROLLER_AXIS_RIGHTY: padLookRaw_.y = -v; break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: {
          const bool right = e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
          const bool held = v > 0.5f;
          // A trigger sends many axis events as it moves. Only crossing the half-way mark queues
          // something, so each press is matched by one release.
          if (held == triggerHeld_[right]) break;
          triggerHeld_[right] = held;
          // The left trigger runs while held, the right one is the third skill.
          push({held ? Event::Type::KeyDown : Event::Type::KeyUp, right ? kRightTriggerHolder : kLeftTriggerHolder, {},
                right ? Key::Digit3 : Key::LeftShift});
          break;
        }
        default: break;
      }
      // The dead zone works on the length of the whole stick vector, so both axes are sent
      // together even though the event changed just one.
      push({Event::Type::PadStick, 0, deadZoned(padStickRaw_)});
      push({Event::Type::PadLook, 0, deadZoned(padLookRaw_)});
      break;
    }
    default: break;
  }
}

// SDL ------------------------------------------------------------------------------------------

int InputSystem::contactForFinger(long long finger, bool create) {
  for (int i = 0; i < kMaxContacts; ++i)
    if (fingers_[i] == finger) return i;
  if (!create) return -1;
  // A finger may not take contact 0 while the mouse button holds it, as it would pull the mouse's
  // drag to another place. It gets one of the other slots instead.
  if (fingers_[0] == -1 && !mouseDown_) {
    fingers_[0] = finger;
    return 0;
  }
  for (int i = 1; i < kMaxContacts; ++i)
    if (fingers_[i] == -1) {
      fingers_[i] = finger;
      return i;
    }
  return -1;  // more fingers than we follow
}

void InputSystem::handleSdlEvent(const SDL_Event& e) {
  // SDL reports the controllers already plugged in as soon as its controller part starts.
  if (!controllersStarted_) {
    // Set before the attempt, so a failure is warned about once and not on each later event.
    controllersStarted_ = true;
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
      Log::warning(std::string("input: game controllers are not available: ") + SDL_GetError());
  }
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION: handleController(e); break;
    case SDL_MOUSEMOTION:
      // Touches also arrive as made-up mouse events; the finger events cover them.
      if (e.motion.which == SDL_TOUCH_MOUSEID || fingers_[0] != -1) break;
      moveContact(0, mousePixels(e.motion.windowID, e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      if (fingers_[0] != -1) break;
      moveContact(0, mousePixels(e.button.windowID, e.button.x, e.button.y));
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      // Noted at once, not at the next sample, because contactForFinger consults it for a finger
      // that lands in between.
      mouseDown_ = down;
      push({down ? Event::Type::Down : Event::Type::Up, 0});
      break;
    }
    case SDL_FINGERDOWN: {
      int c = contactForFinger(static_cast<long long>(e.tfinger.fingerId), true);
      if (c < 0) break;
      // The contact jumps to the new finger before the Down is queued, so the jump adds no delta
      // and the press position is where the finger landed.
      moveContact(c, fingerPixels(e.tfinger.x, e.tfinger.y));
      push({Event::Type::Down, c});
      break;
    }
    case SDL_FINGERMOTION: {
      int c = contactForFinger(static_cast<long long>(e.tfinger.fingerId), false);
      if (c >= 0) moveContact(c, fingerPixels(e.tfinger.x, e.tfinger.y));
      break;
    }
    case SDL_FINGERUP: {
      int c = contactForFinger(static_cast<long long>(e.tfinger.fingerId), false);
      if (c < 0) break;
      moveContact(c, fingerPixels(e.tfinger.x, e.tfinger.y));
      push({Event::Type::Up, c});
      // Freed after the Up is queued. A new finger may reuse the slot in the same frame, since its
      // events are applied after that Up.
      fingers_[c] = -1;
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat from a key held down is not a new press.
      if (e.key.repeat) break;
      if (auto key = keyFromScancode(e.key.keysym.scancode))
        push({e.type == SDL_KEYDOWN ? Event::Type::KeyDown : Event::Type::KeyUp, 0, {}, *key});
      break;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        // Takes effect at once, not through the queue, so pointer positions converted after this
        // use the new size.
        Screen::setSize(e.window.data1, e.window.data2);
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Keys released while another window has focus never reach us; without this they
        // would stay held (the player running on by itself).
        releaseAll();
      }
      break;
    default: break;
  }
}

}  // namespace hantu
