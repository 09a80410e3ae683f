/*
 * Turns several input sources into one stick direction. The pointer hooks only record which
 * pointer holds the stick and where it is; direction() is worked out afresh at each read by
 * passing raw() through shape(), and lateUpdate places the handle from the same value.
 */
#include "platform/ui/VirtualJoystick.h"

#include <cmath>

#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"

namespace hantu {

HANTU_ENUM(JoystickAxes, Both, Horizontal, Vertical);

HANTU_COMPONENT(VirtualJoystick) {
  t.field("handleRange", &VirtualJoystick::handleRange);
  t.field("deadZone", &VirtualJoystick::deadZone);
  t.field("axes", &VirtualJoystick::axes);
  t.field("snapX", &VirtualJoystick::snapX);
  t.field("snapY", &VirtualJoystick::snapY);
  t.field("keyboard", &VirtualJoystick::keyboard);
  t.field("handle", &VirtualJoystick::handle);
  t.readOnly("horizontal", &VirtualJoystick::horizontal);
  t.readOnly("vertical", &VirtualJoystick::vertical);
}

namespace {

// Zero gives -1, so callers rule it out first.
float sign(float v) { return v > 0 ? 1.0f : -1.0f; }

// Degrees between the stick and straight up, 0..180.
float angleFromUp(Vec2 v) {
  return std::atan2(std::fabs(v.x), v.y) * 57.29577951308232f;
}

}  // namespace

// With both axes and a dead zone of 0.2, raw (1.2, 1.6) has length 2 and becomes (0.6, 0.8). That
// is about 37 degrees from up, so snapping both axes gives (1, 1).
Vec2 VirtualJoystick::shape(Vec2 raw) const {
  Vec2 v = raw;
  if (axes == JoystickAxes::Horizontal) v.y = 0;
  if (axes == JoystickAxes::Vertical) v.x = 0;
  float m = v.length();
  float dz = std::isfinite(deadZone) ? deadZone : 0;
  // A NaN length also ends here, and the zero test guards against a negative dead zone.
  if (!(m > dz) || m == 0) return {};
  if (m > 1) v = v / m;
  // Both snaps measure the angle from v, so snapping x cannot change the result for y.
  Vec2 out = v;
  if (snapX && v.x != 0) {
    float a = angleFromUp(v);
    out.x = axes == JoystickAxes::Both && (a < 22.5f || a > 157.5f) ? 0 : sign(v.x);
  }
  if (snapY && v.y != 0) {
    float a = angleFromUp(v);
    out.y = axes == JoystickAxes::Both && a > 67.5f && a < 112.5f ? 0 : sign(v.y);
  }
  return out;
}

// The first source with something to say wins: a nonzero override, a holding pointer even at the
// centre, a nonzero pad stick, then the keys.
Vec2 VirtualJoystick::raw() const {
  const InputSystem* in = world().subsystem<InputSystem>();
  if (in)
    if (auto o = in->joystickOverride(); o && (o->x != 0 || o->y != 0)) return *o;
  if (pointerId_ >= 0) return pointerInput_;
  if (in && (in->padStick().x != 0 || in->padStick().y != 0)) return in->padStick();
  if (keyboard && in) {
    auto held = [&](Key a, Key b) { return in->keyHeld(a) || in->keyHeld(b) ? 1.0f : 0.0f; };
    return {held(Key::D, Key::RightArrow) - held(Key::A, Key::LeftArrow),
            held(Key::W, Key::UpArrow) - held(Key::S, Key::DownArrow)};
  }
  return {};
}

Vec2 VirtualJoystick::direction() const { return shape(raw()); }

void VirtualJoystick::follow(const PointerEvent& e) {
  RectTransform* rt = object().getComponent<RectTransform>();
  if (!rt) return;
  ScreenRect r = rt->screenRect();
  float hx = r.width / 2 * handleRange, hy = r.height / 2 * handleRange;
  if (!(hx > 0) || !(hy > 0)) {
    pointerInput_ = {};
    return;
  }
  float cx = r.x + r.width / 2, cy = r.y + r.height / 2;
  // Screen y grows downwards, hence the swapped subtraction. With the centre at (200, 800) and a
  // reach of 100, a pointer at (250, 760) gives (0.5, 0.4).
  pointerInput_ = {(e.screenPosition.x - cx) / hx, (cy - e.screenPosition.y) / hy};
}

void VirtualJoystick::pointerDown(const PointerEvent& e) {
  // The first pointer keeps the stick until its release.
  if (pointerId_ >= 0) return;
  pointerId_ = e.pointerId;
  follow(e);
}

void VirtualJoystick::pointerDrag(const PointerEvent& e) {
  if (e.pointerId == pointerId_) follow(e);
}

void VirtualJoystick::pointerUp(const PointerEvent& e) {
  if (e.pointerId != pointerId_) return;
  pointerId_ = -1;
  pointerInput_ = {};
}

// UiSystem sends no up to a disabled handler, and a leftover id would make pointerDown refuse the
// next press.
void VirtualJoystick::onDisable() {
  pointerId_ = -1;
  pointerInput_ = {};
}

void VirtualJoystick::lateUpdate() {
  RectTransform* h = handle.get();
  RectTransform* rt = object().getComponent<RectTransform>();
  if (!h || !rt) return;
  Vec2 v = direction(), half = rt->size() / 2;
  h->setAnchoredPosition({v.x * half.x * handleRange, v.y * half.y * handleRange});
}

}  // namespace hantu
