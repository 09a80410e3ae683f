#pragma once
// Runs every tween of a world, once per frame after timed sequences resume. Game code starts
// tweens through the `Tween` functions (Tween.h); this is the machinery behind them.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Subsystem.h"
#include "platform/core/SubsystemOrder.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec.h"
#include "platform/tween/Ease.h"

namespace hantu {

class SceneObject;

// 0 is none; ids grow with creation order.
using TweenId = uint64_t;

// How a looping tween starts its next cycle. The order is the designer-data numbering.
enum class LoopStyle : uint8_t {
  Restart,      // from the start value again
  PingPong,     // back to the start value; a cycle is there and back
  Incremental,  // from where the last cycle ended, adding the change again
};

// Up to four floats: a number, a Vec2/3/4, a colour or a quaternion.
struct TweenValue {
  float v[4] = {0, 0, 0, 0};
};

enum class TweenProperty : uint8_t {
  LocalScale,
  Position,       // world
  LocalPosition,
  Rotation,       // world
  LocalRotation,
  LookAt,         // world rotation; the end rotation is found when the tween starts
  Value,          // through a setter
};

struct TweenRecord {
  TweenId id = 0;
  ObjectId target;  // its death ends the tween quietly
  ObjectId object;  // the scene object it belongs to, for cancelAll and isTweening
  TweenProperty property = TweenProperty::Value;
  uint8_t axes = 7;        // x, y, z bits of the vector properties
  uint8_t components = 1;  // floats a value tween hands to its setter
  Ease ease = kDefaultEase;
  LoopStyle loop = LoopStyle::Restart;
  bool started = false;  // start value taken
  bool done = false;
  bool reversed = false;  // on the way back of a ping-pong cycle
  bool ignoreTimeScale = false;
  bool fixedFrom = false;  // the caller gave the start value
  int cyclesLeft = 1;      // -1: endless
  float duration = 0;
  float delay = 0;
  float elapsed = 0;  // within the current leg
  TweenValue from, to;
  Vec3 lookPoint, lookUp;
  // Rotations: the turn from the start to the end (world frame, shorter arc), found once.
  Vec3 turnAxis;
  float turnRadians = 0;
  std::function<TweenValue()> get;
  std::function<void(const TweenValue&)> set;
  std::function<void()> onComplete;
};

class TweenSystem final : public Subsystem {
 public:
  int order() const override { return subsystem_order::kTweens; }
  void afterSequences(World& world) override;

  // One update of every tween by these frame times; the frame loop calls it.
  void advance(float scaledSeconds, float unscaledSeconds);

  // Takes the start value now unless the tween has a delay. Returns the new id.
  TweenId add(TweenRecord record);
  // nullptr once the tween has ended or was cancelled.
  TweenRecord* find(TweenId id);

  // A cancelled tween stops where it is and never calls its completion.
  bool cancel(TweenId id);
  // Every tween of a scene object (its own and those owned by its components), or only those
  // owned by one component. Returns how many were cancelled.
  int cancelAll(const EngineObject& ownerOrObject);
  bool isTweening(const EngineObject& ownerOrObject) const;
  bool isRunning(TweenId id) const;
  size_t runningCount() const;

 private:
  static void begin(TweenRecord& r, EngineObject& target);
  static void findTurn(TweenRecord& r);
  static bool advanceLegs(TweenRecord& r);
  static void shiftCycles(TweenRecord& r, long long cycles);
  static void apply(TweenRecord& r, EngineObject& target, float eased);
  static void report(EngineObject* target);
  static bool belongsTo(const TweenRecord& r, const EngineObject& o);

  std::vector<TweenRecord> tweens_;  // creation order, so the newest writes last
  std::vector<TweenRecord> pending_;  // made during an update; joined after it
  TweenId nextId_ = 1;
  bool updating_ = false;
};

}  // namespace hantu
