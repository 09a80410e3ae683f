#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace hantu {
namespace {

// Frame times summed in floats land a hair short of a duration they should reach exactly.
constexpr float kEndTolerance = 1e-5f;

Quat quat(const TweenValue& t) { return {t.v[0], t.v[1], t.v[2], t.v[3]}; }
TweenValue pack(Vec3 v) { return {{v.x, v.y, v.z, 0}}; }
TweenValue pack(Quat q) { return {{q.x, q.y, q.z, q.w}}; }

// Exact at both ends, and exact when both ends are equal.
float mix(float a, float b, float e) { return e == 1 ? b : a + (b - a) * e; }


bool isRotation(TweenProperty p) {
  return p == TweenProperty::Rotation || p == TweenProperty::LocalRotation ||
         p == TweenProperty::LookAt;
}

}  // namespace

void TweenSystem::afterSequences(World& world) {
  advance(world.time().deltaTime, world.time().unscaledDeltaTime);
}

TweenId TweenSystem::add(TweenRecord r) {
  r.id = nextId_++;
  if (!(r.duration > 0)) r.duration = 0;
  // Read now, not at the first update: by then an older tween on the same property has
  // already written this frame, and a value the caller has just set would be lost.
  if (EngineObject* target = ObjectTable::lookup(r.target)) begin(r, *target);
  auto& list = updating_ ? pending_ : tweens_;
  list.push_back(std::move(r));
  return list.back().id;
}

namespace {
template <class List>
auto* findIn(List& list, TweenId id) {
  // The tween being set up right after its creation is the last one.
  if (!list.empty() && list.back().id == id) return list.back().done ? nullptr : &list.back();
  // Ids grow with creation and both lists keep creation order.
  auto it = std::lower_bound(list.begin(), list.end(), id,
                             [](const TweenRecord& r, TweenId v) { return r.id < v; });
  return it != list.end() && it->id == id && !it->done ? &*it : nullptr;
}
}  // namespace

TweenRecord* TweenSystem::find(TweenId id) {
  TweenRecord* r = findIn(tweens_, id);
  return r ? r : findIn(pending_, id);
}

bool TweenSystem::isRunning(TweenId id) const {
  const TweenRecord* r = findIn(tweens_, id);
  if (!r) r = findIn(pending_, id);
  return r && ObjectTable::lookup(r->target);
}

bool TweenSystem::cancel(TweenId id) {
  TweenRecord* r = find(id);
  if (!r) return false;
  r->done = true;
  return true;
}

bool TweenSystem::belongsTo(const TweenRecord& r, const EngineObject& o) {
  return !r.done && (r.target == o.id() || r.object == o.id());
}

int TweenSystem::cancelAll(const EngineObject& o) {
  int n = 0;
  for (auto* list : {&tweens_, &pending_})
    for (TweenRecord& r : *list)
      if (belongsTo(r, o)) {
        r.done = true;
        ++n;
      }
  return n;
}

bool TweenSystem::isTweening(const EngineObject& o) const {
  for (auto* list : {&tweens_, &pending_})
    for (const TweenRecord& r : *list)
      if (belongsTo(r, o) && ObjectTable::lookup(r.target)) return true;
  return false;
}

size_t TweenSystem::runningCount() const {
  size_t n = 0;
  for (auto* list : {&tweens_, &pending_})
    for (const TweenRecord& r : *list)
      if (!r.done && ObjectTable::lookup(r.target)) ++n;
  return n;
}

void TweenSystem::advance(float scaled, float unscaled) {
  updating_ = true;
  bool anyDone = false;
  // Tweens made by callbacks during this pass wait in pending_ until the next frame, so this
  // list never moves while its records are in use.
  for (TweenRecord& r : tweens_) {
    if (r.done) {
      anyDone = true;
      continue;
    }
    EngineObject* target = ObjectTable::lookup(r.target);
    if (!target) {
      r.done = anyDone = true;
      continue;
    }
    float dt = r.ignoreTimeScale ? unscaled : scaled;
    if (!(dt > 0)) continue;  // frozen: no progress, no writes
    try {
      if (!r.started) {
        r.delay -= dt;
        if (r.delay > 0) continue;
        dt = -r.delay;
        r.delay = 0;
        begin(r, *target);
      }
      r.elapsed += dt;
      bool finished = advanceLegs(r);
      float eased;
      if (finished) {
        eased = r.loop == LoopStyle::PingPong ? 0.0f : 1.0f;
      } else if (r.duration == 0) {
        // Shows where the cycle just played ended: an incremental loop has moved on already.
        eased = r.loop == LoopStyle::Restart ? 1.0f : 0.0f;
      } else {
        float u = std::min(r.elapsed / r.duration, 1.0f);
        eased = evaluate(r.ease, r.reversed ? 1 - u : u);
      }
      apply(r, *target, eased);
      if (finished && !r.done) {
        r.done = anyDone = true;
        if (r.onComplete) {
          auto fn = std::move(r.onComplete);
          fn();
        }
      }
    } catch (...) {
      report(ObjectTable::lookup(r.target));
      r.done = anyDone = true;
    }
  }
  updating_ = false;
  if (anyDone) std::erase_if(tweens_, [](const TweenRecord& r) { return r.done; });
  if (!pending_.empty()) {
    for (TweenRecord& r : pending_)
      if (!r.done) tweens_.push_back(std::move(r));
    pending_.clear();
  }
}

void TweenSystem::begin(TweenRecord& r, EngineObject& target) {
  r.started = true;
  if (r.property == TweenProperty::Value) {
    if (!r.fixedFrom && r.get) r.from = r.get();
    return;
  }
  Transform& t = static_cast<SceneObject&>(target).transform();
  switch (r.property) {
    case TweenProperty::LocalScale: r.from = pack(t.localScale()); break;
    case TweenProperty::Position: r.from = pack(t.position()); break;
    case TweenProperty::LocalPosition: r.from = pack(t.localPosition()); break;
    case TweenProperty::Rotation: r.from = pack(t.rotation()); break;
    case TweenProperty::LocalRotation: r.from = pack(t.localRotation()); break;
    case TweenProperty::LookAt: {
      Quat now = t.rotation();
      Vec3 towards = r.lookPoint - t.position();
      r.from = pack(now);
      r.to = pack(towards.normalized() == Vec3{} ? now : Quat::lookRotation(towards, r.lookUp));
      break;
    }
    case TweenProperty::Value: break;
  }
  if (isRotation(r.property)) findTurn(r);
}

// Slerp as a fraction of one fixed turn: one sine and cosine a frame instead of slerp's four
// trigonometric calls. An incremental loop's next cycle keeps the same turn.
void TweenSystem::findTurn(TweenRecord& r) {
  Quat turn = (quat(r.to) * quat(r.from).inverse()).normalized();
  if (turn.w < 0) turn = {-turn.x, -turn.y, -turn.z, -turn.w};
  Vec3 axis{turn.x, turn.y, turn.z};
  float s = axis.length();
  r.turnRadians = s < 1e-7f ? 0.0f : 2 * std::atan2(s, turn.w);
  r.turnAxis = s < 1e-7f ? Vec3{} : axis / s;
}

// Moves past every leg that the elapsed time has finished; true when the last cycle is over.
bool TweenSystem::advanceLegs(TweenRecord& r) {
  if (r.elapsed + kEndTolerance < r.duration) return false;
  const int legsPerCycle = r.loop == LoopStyle::PingPong ? 2 : 1;
  long long legs;
  if (r.duration > 0) {
    // Bounded, so that an absurdly short duration cannot overflow the count.
    legs = static_cast<long long>(std::min((r.elapsed + kEndTolerance) / r.duration, 1e9f));
    r.elapsed = std::clamp(r.elapsed - static_cast<float>(legs) * r.duration, 0.0f, r.duration);
  } else {
    legs = legsPerCycle - (r.reversed ? 1 : 0);  // a zero-length cycle ends at once
    r.elapsed = 0;
  }
  long long legsIntoCycle = (r.reversed ? 1 : 0) + legs;
  long long cycles = legsIntoCycle / legsPerCycle;
  if (r.cyclesLeft > 0 && cycles >= r.cyclesLeft) {
    if (r.loop == LoopStyle::Incremental) shiftCycles(r, r.cyclesLeft - 1);
    r.cyclesLeft = 0;
    r.reversed = false;
    r.elapsed = r.duration;
    return true;
  }
  if (r.cyclesLeft > 0) r.cyclesLeft -= static_cast<int>(cycles);
  if (r.loop == LoopStyle::Incremental) shiftCycles(r, cycles);
  r.reversed = legsIntoCycle % legsPerCycle == 1;
  return false;
}

// An incremental loop's next cycle starts at the last end and adds the same change again.
void TweenSystem::shiftCycles(TweenRecord& r, long long cycles) {
  if (cycles <= 0) return;
  if (isRotation(r.property)) {
    Quat from = quat(r.from), to = quat(r.to);
    Quat step = (to * from.inverse()).normalized();
    if (cycles > 1) step = Quat::slerpUnclamped(Quat::identity(), step, static_cast<float>(cycles));
    r.from = pack((step * from).normalized());
    r.to = pack((step * to).normalized());
    return;
  }
  const float k = static_cast<float>(cycles);
  for (int i = 0; i < 4; ++i) {
    float change = r.to.v[i] - r.from.v[i];
    r.from.v[i] += change * k;
    r.to.v[i] += change * k;
  }
}

void TweenSystem::apply(TweenRecord& r, EngineObject& target, float e) {
  if (r.property == TweenProperty::Value) {
    if (!r.set) return;
    TweenValue v;
    for (int i = 0; i < r.components; ++i) v.v[i] = mix(r.from.v[i], r.to.v[i], e);
    r.set(v);
    return;
  }
  Transform& t = static_cast<SceneObject&>(target).transform();
  if (isRotation(r.property)) {
    Quat q;
    if (e == 0) {
      q = quat(r.from);
    } else if (e == 1) {
      q = quat(r.to);
    } else {
      float half = r.turnRadians * e / 2, s = std::sin(half);
      q = Quat{r.turnAxis.x * s, r.turnAxis.y * s, r.turnAxis.z * s, std::cos(half)} * quat(r.from);
    }
    if (r.property == TweenProperty::LocalRotation)
      t.setLocalRotation(q);
    else
      t.setRotation(q);
    return;
  }
  // Only the tweened axes are written; the rest keep whatever else set them this frame.
  Vec3 v;
  if (r.axes != 7) {
    v = r.property == TweenProperty::LocalScale  ? t.localScale()
        : r.property == TweenProperty::Position ? t.position()
                                                 : t.localPosition();
  }
  for (int i = 0; i < 3; ++i)
    if (r.axes & (1 << i)) v[i] = mix(r.from.v[i], r.to.v[i], e);
  switch (r.property) {
    case TweenProperty::LocalScale: t.setLocalScale(v); break;
    case TweenProperty::Position: t.setPosition(v); break;
    default: t.setLocalPosition(v); break;
  }
}

void TweenSystem::report(EngineObject* target) {
  std::string where = "tween";
  if (auto* c = dynamic_cast<Component*>(target))
    where += " of " + c->describe();
  else if (auto* o = dynamic_cast<SceneObject*>(target))
    where += " of '" + o->path() + "'";
  where += " (dropped): ";
  try {
    throw;
  } catch (const std::exception& e) {
    Log::designerError(where + e.what());
  } catch (...) {
    Log::designerError(where + "unknown error");
  }
}

}  // namespace hantu
