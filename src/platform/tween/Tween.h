#pragma once
// Tweens: a property eased from its value at the start to an end value over some seconds of
// scaled game time.
//
//   bar.transform().setLocalScale({2, 2, 2});
//   Tween::scale(bar, Vec3{1, 1, 1}, 0.4f).setEase(Ease::OutBack);
//
// Rules the game relies on (docs/tweens.md):
//  - the start value, and a look-at's end rotation, are read when the tween starts: at
//    creation, or when its delay is over;
//  - tweens advance once per frame after timed sequences, in creation order, so when several
//    drive one property the newest wins; a new tween never cancels older ones;
//  - a tween whose target (or owner) is destroyed ends quietly: no more writes, no completion;
//  - deactivating an object does not stop its tweens; time scale 0 freezes them;
//  - a duration of 0 jumps to the end on the first update.
#include <functional>
#include <type_traits>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/tween/TweenSystem.h"

namespace hantu {

// The scene object whose transform a tween drives.
struct TweenTarget {
  TweenTarget(SceneObject& o) : object(&o) {}
  TweenTarget(Transform& t) : object(&t.object()) {}
  TweenTarget(Component& c) : object(&c.object()) {}
  SceneObject* object;
};

// Whose lifetime bounds a value tween: a scene object or a component.
struct TweenOwner {
  TweenOwner(SceneObject& o) : owner(&o), object(&o) {}
  TweenOwner(Transform& t) : owner(&t.object()), object(&t.object()) {}
  TweenOwner(Component& c) : owner(&c), object(&c.object()) {}
  EngineObject* owner;
  SceneObject* object;
};

// Returned by the Tween functions to set a tween up. Every setter on a tween that has ended
// does nothing. Keep the id, not the handle, to cancel later.
class TweenHandle {
 public:
  TweenHandle() = default;
  TweenHandle(TweenSystem* system, TweenId id) : system_(system), id_(id) {}

  TweenHandle& setEase(Ease ease);
  // Waits before starting; the start value is read when the wait is over. Call it right after
  // creating the tween.
  TweenHandle& setDelay(float seconds);
  // `cycles` plays in all (a ping-pong cycle is there and back); negative: endless. 0 plays once.
  TweenHandle& setLoop(LoopStyle style, int cycles = -1);
  TweenHandle& setLoopClamp(int cycles = -1) { return setLoop(LoopStyle::Restart, cycles); }
  TweenHandle& setLoopPingPong(int cycles = -1) { return setLoop(LoopStyle::PingPong, cycles); }
  TweenHandle& setLoopIncrement(int cycles = -1) { return setLoop(LoopStyle::Incremental, cycles); }
  // Called once, after the last cycle's end value is written; never for an endless loop, a
  // cancelled tween or one whose target is gone.
  TweenHandle& setOnComplete(std::function<void()> fn);
  // Runs on unscaled time, through a time scale of 0 (pause menus).
  TweenHandle& setIgnoreTimeScale(bool ignore = true);

  TweenId id() const { return id_; }
  operator TweenId() const { return id_; }
  bool isRunning() const { return system_ && system_->isRunning(id_); }
  void cancel() {
    if (system_) system_->cancel(id_);
  }

 private:
  TweenRecord* record() const { return system_ ? system_->find(id_) : nullptr; }
  TweenSystem* system_ = nullptr;
  TweenId id_ = 0;
};

// Conversions of the value types a custom tween can drive.
template <class T>
struct TweenTraits;
template <>
struct TweenTraits<float> {
  static constexpr int size = 1;
  static TweenValue pack(float v) { return {{v, 0, 0, 0}}; }
  static float unpack(const TweenValue& v) { return v.v[0]; }
};
template <>
struct TweenTraits<Vec2> {
  static constexpr int size = 2;
  static TweenValue pack(Vec2 v) { return {{v.x, v.y, 0, 0}}; }
  static Vec2 unpack(const TweenValue& v) { return {v.v[0], v.v[1]}; }
};
template <>
struct TweenTraits<Vec3> {
  static constexpr int size = 3;
  static TweenValue pack(Vec3 v) { return {{v.x, v.y, v.z, 0}}; }
  static Vec3 unpack(const TweenValue& v) { return {v.v[0], v.v[1], v.v[2]}; }
};
template <>
struct TweenTraits<Vec4> {
  static constexpr int size = 4;
  static TweenValue pack(Vec4 v) { return {{v.x, v.y, v.z, v.w}}; }
  static Vec4 unpack(const TweenValue& v) { return {v.v[0], v.v[1], v.v[2], v.v[3]}; }
};
template <>
struct TweenTraits<Color> {
  static constexpr int size = 4;
  static TweenValue pack(Color c) { return {{c.r, c.g, c.b, c.a}}; }
  static Color unpack(const TweenValue& v) { return {v.v[0], v.v[1], v.v[2], v.v[3]}; }
};

struct Tween {
  // Local scale.
  static TweenHandle scale(TweenTarget target, Vec3 to, float seconds);
  static TweenHandle scaleX(TweenTarget target, float to, float seconds);
  static TweenHandle scaleY(TweenTarget target, float to, float seconds);
  static TweenHandle scaleZ(TweenTarget target, float to, float seconds);

  // World position. The one-axis forms write only their axis and leave the others to
  // whatever else moves the object.
  static TweenHandle move(TweenTarget target, Vec3 to, float seconds);
  static TweenHandle moveX(TweenTarget target, float to, float seconds);
  static TweenHandle moveY(TweenTarget target, float to, float seconds);
  static TweenHandle moveZ(TweenTarget target, float to, float seconds);
  static TweenHandle moveLocal(TweenTarget target, Vec3 to, float seconds);
  static TweenHandle moveLocalX(TweenTarget target, float to, float seconds);
  static TweenHandle moveLocalY(TweenTarget target, float to, float seconds);
  static TweenHandle moveLocalZ(TweenTarget target, float to, float seconds);

  // World rotation, along the shorter arc (so a turn of 360° is no turn). Spell the type of
  // the end value: Vec3{...} is Euler angles in degrees.
  static TweenHandle rotate(TweenTarget target, Quat to, float seconds);
  static TweenHandle rotate(TweenTarget target, Vec3 eulerDegrees, float seconds);
  static TweenHandle rotateLocal(TweenTarget target, Quat to, float seconds);
  static TweenHandle rotateLocal(TweenTarget target, Vec3 eulerDegrees, float seconds);
  // Turns +z toward `point`; the end rotation is found from where the object is when the
  // tween starts. A point at the object's own position keeps its rotation.
  static TweenHandle lookAt(TweenTarget target, Vec3 point, float seconds, Vec3 up = Vec3::up());

  // A number eased from `from` to `to`, handed to `onUpdate` every frame.
  static TweenHandle value(TweenOwner owner, float from, float to, float seconds,
                           std::function<void(float)> onUpdate);
  static TweenHandle value2(TweenOwner owner, Vec2 from, Vec2 to, float seconds,
                            std::function<void(Vec2)> onUpdate);
  // Any other property: `get` is read when the tween starts, `set` is called every frame.
  template <class T>
  static TweenHandle custom(TweenOwner owner, std::function<T()> get, std::function<void(T)> set,
                            std::type_identity_t<T> to, float seconds) {
    TweenRecord r;
    r.components = TweenTraits<T>::size;
    r.to = TweenTraits<T>::pack(to);
    if (get) r.get = [get = std::move(get)] { return TweenTraits<T>::pack(get()); };
    if (set) r.set = [set = std::move(set)](const TweenValue& v) { set(TweenTraits<T>::unpack(v)); };
    return addValue(owner, std::move(r), seconds);
  }

  static bool cancel(World& world, TweenId id);
  // Every tween of a scene object (and of its components), or of one component.
  static int cancelAll(TweenOwner ownerOrObject);
  static bool isTweening(TweenOwner ownerOrObject);

 private:
  static TweenHandle addTransform(TweenTarget target, TweenProperty property, uint8_t axes,
                                  TweenValue to, float seconds);
  static TweenHandle addValue(TweenOwner owner, TweenRecord record, float seconds);
};

}  // namespace hantu
