/*
 * Builds tween records and hands them to the world's TweenSystem, which owns and advances them. A
 * factory fills a record, adds it and returns a handle holding the system and the new id. Each
 * handle setter looks the record up again by that id, so it does nothing once the tween has ended.
 * Adding a tween reads its start value at once, before any chained setter runs, which is why
 * setDelay has to ask for a second read.
 */
#include "platform/tween/Tween.h"

#include <utility>

namespace hantu {
namespace {

// Bit i stands for component i, as TweenSystem::apply tests it, so a mask must agree with the
// index given to packAxis. With kXYZ, apply skips reading the current value first.
constexpr uint8_t kX = 1, kY = 2, kZ = 4, kXYZ = 7;

TweenValue packVec(Vec3 v) { return {{v.x, v.y, v.z, 0}}; }
TweenValue packAxis(int axis, float v) {
  TweenValue t;
  t.v[axis] = v;
  return t;
}
TweenValue packQuat(Quat q) { return {{q.x, q.y, q.z, q.w}}; }

TweenSystem* existing(SceneObject* object) { return object->world().subsystem<TweenSystem>(); }

}  // namespace

// Handle ------------------------------------------------------------------------------------

TweenHandle& TweenHandle::setEase(Ease ease) {
  if (TweenRecord* r = record()) r->ease = ease;
  return *this;
}

// Zero, negative and NaN delays are ignored. Time left over from the wait counts as progress: a
// 0.5 s delay with 0.2 s frames ends on the third frame, and the tween starts 0.1 s in.
TweenHandle& TweenHandle::setDelay(float seconds) {
  if (TweenRecord* r = record(); r && seconds > 0) {
    r->delay = seconds;
    r->started = false;  // the start value is read again once the wait is over
  }
  return *this;
}

TweenHandle& TweenHandle::setLoop(LoopStyle style, int cycles) {
  if (TweenRecord* r = record()) {
    r->loop = style;
    // The system treats a count above 0 as finite, so -1 runs endlessly and 0 has to become 1.
    r->cyclesLeft = cycles < 0 ? -1 : (cycles == 0 ? 1 : cycles);
  }
  return *this;
}

TweenHandle& TweenHandle::setOnComplete(std::function<void()> fn) {
  if (TweenRecord* r = record()) r->onComplete = std::move(fn);
  return *this;
}

TweenHandle& TweenHandle::setIgnoreTimeScale(bool ignore) {
  if (TweenRecord* r = record()) r->ignoreTimeScale = ignore;
  return *this;
}

// Factories ---------------------------------------------------------------------------------

TweenHandle Tween::addTransform(TweenTarget target, TweenProperty property, uint8_t axes,
                                TweenValue to, float seconds) {
  TweenSystem& system = target.object->world().need<TweenSystem>();
  TweenRecord r;
  // Ids are stored instead of pointers, so the system can look the object up each frame and drop
  // the tween once it is gone.
  r.target = r.object = target.object->id();
  r.property = property;
  r.axes = axes;
  r.to = to;
  r.duration = seconds;
  return {&system, system.add(std::move(r))};
}

// The target bounds the tween's life and may be a component, while the object is its scene object,
// so cancelling by scene object also reaches its components' tweens. The record must arrive with
// its values and callbacks filled in, because add may call the getter right away.
TweenHandle Tween::addValue(TweenOwner owner, TweenRecord r, float seconds) {
  TweenSystem& system = owner.object->world().need<TweenSystem>();
  r.target = owner.owner->id();
  r.object = owner.object->id();
  r.property = TweenProperty::Value;
  r.duration = seconds;
  return {&system, system.add(std::move(r))};
}

TweenHandle Tween::scale(TweenTarget t, Vec3 to, float s) {
  return addTransform(t, TweenProperty::LocalScale, kXYZ, packVec(to), s);
}
TweenHandle Tween::scaleX(TweenTarget t, float to, float s) {
  return addTransform(t, TweenProperty::LocalScale, kX, packAxis(0, to), s);
}
TweenHandle Tween::scaleY(TweenTarget t, float to, float s) {
  return addTransform(t, TweenProperty::LocalScale, kY, packAxis(1, to), s);
}
TweenHandle Tween::scaleZ(TweenTarget t, float to, float s) {
  return addTransform(t, TweenProperty::LocalScale, kZ, packAxis(2, to), s);
}

TweenHandle Tween::move(TweenTarget t, Vec3 to, float s) {
  return addTransform(t, TweenProperty::Position, kXYZ, packVec(to), s);
}
TweenHandle Tween::moveX(TweenTarget t, float to, float s) {
  return addTransform(t, TweenProperty::Position, kX, packAxis(0, to), s);
}
TweenHandle Tween::moveY(TweenTarget t, float to, float s) {
  return addTransform(t, TweenProperty::Position, kY, packAxis(1, to), s);
}
TweenHandle Tween::moveZ(TweenTarget t, float to, float s) {
  return addTransform(t, TweenProperty::Position, kZ, packAxis(2, to), s);
}
TweenHandle Tween::moveLocal(TweenTarget t, Vec3 to, float s) {
  return addTransform(t, TweenProperty::LocalPosition, kXYZ, packVec(to), s);
}
TweenHandle Tween::moveLocalX(TweenTarget t, float to, float s) {
  return addTransform(t, TweenProperty::LocalPosition, kX, packAxis(0, to), s);
}
TweenHandle Tween::moveLocalY(TweenTarget t, float to, float s) {
  return addTransform(t, TweenProperty::LocalPosition, kY, packAxis(1, to), s);
}
TweenHandle Tween::moveLocalZ(TweenTarget t, float to, float s) {
  return addTransform(t, TweenProperty::LocalPosition, kZ, packAxis(2, to), s);
}

TweenHandle Tween::rotate(TweenTarget t, Quat to, float s) {
  // Normalized here because the last update writes the end value exactly as stored. The axis mask
  // has no effect on rotations.
  return addTransform(t, TweenProperty::Rotation, kXYZ, packQuat(to.normalized()), s);
}
TweenHandle Tween::rotate(TweenTarget t, Vec3 euler, float s) { return rotate(t, Quat::euler(euler), s); }
TweenHandle Tween::rotateLocal(TweenTarget t, Quat to, float s) {
  return addTransform(t, TweenProperty::LocalRotation, kXYZ, packQuat(to.normalized()), s);
}
TweenHandle Tween::rotateLocal(TweenTarget t, Vec3 euler, float s) {
  return rotateLocal(t, Quat::euler(euler), s);
}

// Leaves the end value unset: the system works it out from the look point when the tween begins,
// and again after a delay.
TweenHandle Tween::lookAt(TweenTarget t, Vec3 point, float s, Vec3 up) {
  TweenSystem& system = t.object->world().need<TweenSystem>();
  TweenRecord r;
  r.target = r.object = t.object->id();
  r.property = TweenProperty::LookAt;
  r.lookPoint = point;
  r.lookUp = up;
  r.duration = s;
  return {&system, system.add(std::move(r))};
}

TweenHandle Tween::value(TweenOwner owner, float from, float to, float s,
                         std::function<void(float)> onUpdate) {
  TweenRecord r;
  r.components = 1;
  // Keeps the given start value when the tween begins, including after a delay.
  r.fixedFrom = true;
  r.from = TweenTraits<float>::pack(from);
  r.to = TweenTraits<float>::pack(to);
  // Without a callback the tween still runs its time and completes, but writes nothing.
  if (onUpdate) r.set = [fn = std::move(onUpdate)](const TweenValue& v) { fn(v.v[0]); };
  return addValue(owner, std::move(r), s);
}

TweenHandle Tween::value2(TweenOwner owner, Vec2 from, Vec2 to, float s,
                          std::function<void(Vec2)> onUpdate) {
  TweenRecord r;
  // Limits the blending to the first two components.
  r.components = 2;
  r.fixedFrom = true;
  r.from = TweenTraits<Vec2>::pack(from);
  r.to = TweenTraits<Vec2>::pack(to);
  if (onUpdate) r.set = [fn = std::move(onUpdate)](const TweenValue& v) { fn({v.v[0], v.v[1]}); };
  return addValue(owner, std::move(r), s);
}

// Queries -----------------------------------------------------------------------------------

bool Tween::cancel(World& world, TweenId id) {
  TweenSystem* system = world.subsystem<TweenSystem>();
  // Only marks the record as done; the system erases it after its update loop, so a callback may
  // cancel tweens without moving the list being walked.
  return system && system->cancel(id);
}

int Tween::cancelAll(TweenOwner o) {
  TweenSystem* system = existing(o.object);
  // Passes the owner rather than its scene object, so a component cancels only its own tweens.
  return system ? system->cancelAll(*o.owner) : 0;
}

bool Tween::isTweening(TweenOwner o) {
  TweenSystem* system = existing(o.object);
  // Tweens still waiting out a delay count too.
  return system && system->isTweening(*o.owner);
}

}  // namespace hantu
