#pragma once
// What the player does with the pointer and the keyboard, sampled once at the start of each
// frame. Edges ("pressed this frame", "released this frame") last exactly one frame.
//
// Coordinates: pointer positions are pixels from the bottom-left corner of the screen with y
// up; viewport positions are the same divided by the screen size (0..1, y up). The interface
// draw list uses the renderer's top-left pixels; the interface converts.
//
// One pointer model covers the mouse (left button) and the first finger: that is the primary
// pointer, contact 0. Further fingers are extra contacts (ids 1..9) that on-screen widgets
// can follow, so a thumb on the joystick and another dragging the camera both work.
//
// Input arrives from SDL events (handleSdlEvent, called by the window loop) or from code (the
// headless runner and tests). Either way it is queued and applied at the next sample, in the
// order it came, so a press and a release between two frames still give both edges.
//
// Game controllers come through SDL's game-controller interface, opened as they are plugged
// in. Their buttons act as the keys of the game's on-screen buttons (docs/controls.md), so a
// key held by the keyboard and by a controller at once is released when both let go; the
// left stick walks (padStick) and the right stick turns the camera (padLook).
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/core/Subsystem.h"
#include "platform/core/SubsystemOrder.h"
#include "platform/input/Key.h"
#include "platform/math/Vec.h"

union SDL_Event;

namespace hantu {

class InputSystem : public Subsystem {
 public:
  static constexpr int kMaxContacts = 10;

  struct Contact {
    int id = 0;
    bool held = false;
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
    Vec2 position;         // pixels, bottom-left origin, y up
    Vec2 pressPosition;    // where the last press happened
    Vec2 releasePosition;  // where the last release happened
    Vec2 delta;            // movement while held during this frame
  };

  InputSystem() { fingers_.fill(-1); }

  // Before every other subsystem of the input stage: the interface reads what is sampled here.
  int order() const override { return subsystem_order::kInput; }
  void sampleInput(World&) override { sample(); }
  // The same without a world.
  void sample();

  // The primary pointer --------------------------------------------------------------------
  const Contact& pointer() const { return contacts_[0]; }
  bool pointerHeld() const { return contacts_[0].held; }
  bool pointerPressedThisFrame() const { return contacts_[0].pressedThisFrame; }
  bool pointerReleasedThisFrame() const { return contacts_[0].releasedThisFrame; }
  Vec2 pointerPosition() const { return contacts_[0].position; }
  Vec2 pointerViewport() const;
  Vec2 pointerDelta() const { return contacts_[0].delta; }
  // Every contact that is held or was released this frame, the primary pointer first.
  const std::vector<const Contact*>& activeContacts() const { return active_; }

  // Keys -----------------------------------------------------------------------------------
  bool keyHeld(Key key) const { return keys_[index(key)].held; }
  bool keyPressedThisFrame(Key key) const { return keys_[index(key)].pressed; }
  bool keyReleasedThisFrame(Key key) const { return keys_[index(key)].released; }

  // Game controllers ------------------------------------------------------------------------
  // The left and right sticks, -1..1 per axis with y up, beyond a dead zone that hides a worn
  // stick's drift; zero without a controller.
  Vec2 padStick() const { return padStick_; }
  Vec2 padLook() const { return padLook_; }
  // The keys a controller button (SDL_GameControllerButton) stands for; none for most.
  static std::span<const Key> keysForPadButton(int button);

  // Values the runner holds for on-screen widgets --------------------------------------------
  // The joystick position set from code; it stays until changed or cleared.
  std::optional<Vec2> joystickOverride() const { return joystick_; }
  // Drag-area movement fed from code for this frame, in pixels.
  Vec2 codeDrag() const { return drag_; }

  // Feeding --------------------------------------------------------------------------------
  void handleSdlEvent(const SDL_Event& event);

  // Moves the primary pointer to a viewport position (0..1, y up).
  void setPointer(Vec2 viewport);
  void setPointerPixels(Vec2 pixels);
  void pressPointer();
  void releasePointer();
  // Down now, up at the sample after next: one frame held.
  void tapPointer();
  void pressKey(Key key);
  void releaseKey(Key key);
  void tapKey(Key key);
  void setJoystickOverride(Vec2 value);
  void clearJoystickOverride();
  // Adds to the next frame's drag-area movement.
  void addDrag(Vec2 pixels);
  // Lets go of everything held (the window lost focus), at the next sample.
  void releaseAll();

 private:
  struct Event {
    enum class Type { Move, Down, Up, KeyDown, KeyUp, Joystick, JoystickClear, ReleaseAll, PadStick, PadLook, PadGone };
    Event(Type t, int c = 0, Vec2 v = {}, Key k = Key::Space) : type(t), contact(c), value(v), key(k) {}
    Type type;
    int contact;  // for keys: who holds it, 0 the keyboard (and code), 1 + n controller button n
    Vec2 value;
    Key key;
  };
  struct KeyState {
    uint64_t holders = 0;  // bit 0 the keyboard, bit 1 + n controller button n
    bool held = false, pressed = false, released = false;
  };
  void keyDown(Key key, int holder);
  void keyUp(Key key, int holder);
  void handleController(const SDL_Event& e);
  static int index(Key key) { return static_cast<int>(key); }
  void apply(const Event& e);
  void push(Event e) { pending_.push_back(e); }
  void moveContact(int contact, Vec2 pixels) { push({Event::Type::Move, contact, pixels}); }
  int contactForFinger(long long finger, bool create);

  std::array<Contact, kMaxContacts> contacts_{};
  std::vector<const Contact*> active_;
  std::array<KeyState, kKeyCount> keys_{};
  std::optional<Vec2> joystick_;
  Vec2 drag_;
  Vec2 pendingDrag_;
  std::vector<Event> pending_;
  std::vector<Event> nextFrame_;
  // Which SDL finger drives each contact; -1 for none.
  std::array<long long, kMaxContacts> fingers_{};
  bool mouseDown_ = false;
  Vec2 padStick_, padLook_;
  Vec2 padStickRaw_, padLookRaw_;    // as the latest axis events left them
  bool triggerHeld_[2] = {false, false};  // left, right
  bool controllersStarted_ = false;
};

}  // namespace hantu
