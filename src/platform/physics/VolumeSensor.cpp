/*
 * Turns a physics overlap query into a distance-ordered list of object handles. update() decides
 * when pulse() runs; pulse() gathers, sorts and drops repeats, then fires an event if the list
 * went from empty to filled or back. detectedObjects(), nearest() and isDetected() read that
 * stored list without asking physics again and check each object's state at the time of the call,
 * so their answers can shrink between pulses with no event.
 */
#include "platform/physics/VolumeSensor.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace hantu {

HANTU_COMPONENT(VolumeSensor) {
  t.field("sensorRange", &VolumeSensor::sensorRange);
  t.field("detectionLayers", &VolumeSensor::detectionLayers);
  t.field("detectTags", &VolumeSensor::detectTags);
  t.field("pulseEachFrame", &VolumeSensor::pulseEachFrame);
  t.field("pulseInterval", &VolumeSensor::pulseInterval);
  t.field("onSomeDetection", &VolumeSensor::onSomeDetection);
  t.field("onNoDetection", &VolumeSensor::onNoDetection);
  t.entry("Pulse", &VolumeSensor::pulse);
  t.entry("SetRange", &VolumeSensor::setRange);
}

namespace {
bool usable(const SceneObject* o) { return o && !o->isDestroyRequested() && o->activeInHierarchy(); }

std::string number(float f) {
  std::ostringstream s;
  s << f;
  return s.str();
}
}  // namespace

// Zero is accepted. A good value also rearms the one-time warning in pulse(), which is needed
// because sensorRange can be written directly as well.
void VolumeSensor::setRange(float range) {
  if (!std::isfinite(range) || range < 0) {
    Log::warning(describe() + ": range " + number(range) + " refused; it stays " + number(sensorRange));
    return;
  }
  sensorRange = range;
  warnedRange_ = false;
}

// The old list is emptied first, so an unusable range or an absent physics world counts as finding
// nothing and fires onNoDetection if the previous pulse had found something.
void VolumeSensor::pulse() {
  const bool hadAny = !detections_.empty();
  detections_.clear();
  // One scratch list for every sensor: a thousand sensors with lists of their own would sweep
  // the cache clean each frame. Nothing between here and the sort can start another pulse.
  static thread_local std::vector<Found> found;
  found.clear();
  const Transform& self = transform();
  const Vec3 center = self.position();
  if (!std::isfinite(sensorRange) || sensorRange < 0) {
    if (!warnedRange_) Log::warning(describe() + ": field 'sensorRange' " + number(sensorRange) + " is not a usable range");
    warnedRange_ = true;
  } else if (PhysicsWorld* physics = world().subsystem<PhysicsWorld>()) {
    struct Gather final : PhysicsWorld::OverlapVisitor {
      const Transform* self;
      const std::vector<std::string>* tags;
      std::vector<Found>* out;
      Vec3 center;
      bool wants(const SceneObject& o) override {
        if (!tags->empty() && std::find(tags->begin(), tags->end(), o.tag()) == tags->end()) return false;
        return !o.transform().isChildOf(*self);
      }
      void found(Collider&, SceneObject& o) override {
        float d = (o.transform().position() - center).lengthSquared();
        if (std::isnan(d)) d = INFINITY;  // such an object comes last
        // A distance that is not negative orders as its bits do.
        out->push_back({(uint64_t(std::bit_cast<uint32_t>(d)) << 32) | o.id().index, &o});
      }
    } gather;
    gather.self = &self;
    gather.tags = &detectTags;
    gather.out = &found;
    gather.center = center;
    physics->overlapSphere(center, sensorRange, detectTags, gather, static_cast<uint32_t>(detectionLayers),
                           QueryTriggers::Include);
  }
  // An object with several colliders has the same key each time, so its copies end up side
  // by side.
  if (found.size() <= 16) {
    // The usual handful: insertion sort, with none of std::sort's set-up and block moves.
    for (size_t i = 1; i < found.size(); ++i) {
      const Found f = found[i];
      size_t j = i;
      for (; j > 0 && f.key < found[j - 1].key; --j) found[j] = found[j - 1];
      found[j] = f;
    }
  } else {
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.key < b.key; });
  }
  // A, A, B becomes A, B. Comparing with just the previous entry works only because the list is
  // sorted.
  for (size_t i = 0; i < found.size(); ++i)
    if (i == 0 || found[i].object != found[i - 1].object) detections_.emplace_back(found[i].object);
  const bool hasAny = !detections_.empty();
  // Both flags are locals and found is no longer read, so a pulse() started by a handler does not
  // change which event fires here.
  if (hasAny && !hadAny) onSomeDetection.invoke();
  if (!hasAny && hadAny) onNoDetection.invoke();
}

std::vector<SceneObject*> VolumeSensor::detectedObjects() const {
  std::vector<SceneObject*> out;
  out.reserve(detections_.size());
  for (const Ref<SceneObject>& r : detections_)
    if (SceneObject* o = r.get(); usable(o)) out.push_back(o);
  return out;
}

SceneObject* VolumeSensor::nearest() const {
  // The order dates from the pulse, so the first usable entry was the nearest then; movement since
  // is not considered.
  for (const Ref<SceneObject>& r : detections_)
    if (SceneObject* o = r.get(); usable(o)) return o;
  return nullptr;
}

bool VolumeSensor::isDetected(const SceneObject& object) const {
  return usable(&object) && std::any_of(detections_.begin(), detections_.end(),
                                        [&](const Ref<SceneObject>& r) { return r.get() == &object; });
}

void VolumeSensor::update() {
  if (pulseEachFrame) {
    pulse();
    return;
  }
  // Written as a negation so that NaN, like 0 and negatives, means no timed pulses.
  if (!(pulseInterval > 0)) return;
  sinceLastPulse_ += time().deltaTime;
  if (sinceLastPulse_ + 1e-6f >= pulseInterval) {
    sinceLastPulse_ = std::fmod(sinceLastPulse_, pulseInterval);
    pulse();
  }
}

}  // namespace hantu
