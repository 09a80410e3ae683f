/*
 * Finds objects whose colliders touch a sphere around this one and keeps them nearest first.
 * update() calls pulse() each frame or at an interval, and pulse() rebuilds the list from nothing.
 * The queries read the list as the last pulse left it, but skip objects that have become unusable
 * since.
 */
#include "platform/services/VolumeSensor.h"

#include <algorithm>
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

void VolumeSensor::setRange(float range) {
  if (!std::isfinite(range) || range < 0) {
    Log::warning(describe() + ": range " + number(range) + " refused; it stays " + number(sensorRange));
    return;
  }
  sensorRange = range;
  // Lets pulse() warn again if the field is later given another bad value directly.
  warnedRange_ = false;
}

void VolumeSensor::pulse() {
  // Counts stored entries without asking whether they are still usable, so onNoDetection fires
  // even when the last detected object has been destroyed since.
  const bool hadAny = !detections_.empty();
  detections_.clear();
  found_.clear();
  touching_.clear();
  const Vec3 center = transform().position();
  // A bad range does not end the pulse: touching_ stays empty, so earlier detections are dropped
  // and onNoDetection can fire.
  if (!std::isfinite(sensorRange) || sensorRange < 0) {
    if (!warnedRange_) Log::warning(describe() + ": field 'sensorRange' " + number(sensorRange) + " is not a usable range");
    warnedRange_ = true;
  } else if (PhysicsWorld* physics = world().subsystem<PhysicsWorld>()) {
    physics->overlapSphere(center, sensorRange, touching_, static_cast<uint32_t>(detectionLayers), QueryTriggers::Include);
  }
  const Transform& self = transform();
  for (Collider* c : touching_) {
    SceneObject& o = c->object();
    if (o.transform().isChildOf(self)) continue;
    if (!detectTags.empty() && std::find(detectTags.begin(), detectTags.end(), o.tag()) == detectTags.end()) continue;
    // An object with several colliders in the sphere is kept once.
    if (std::any_of(found_.begin(), found_.end(), [&](const auto& f) { return f.second == &o; })) continue;
    // Measured to the object's position, not to its collider's surface. Squares are enough for
    // ordering: distances 3 and 2 compare as 9 and 4.
    found_.emplace_back((o.transform().position() - center).lengthSquared(), &o);
  }
  // Few entries: insertion sort, stable, without the buffer std::stable_sort allocates.
  for (size_t i = 1; i < found_.size(); ++i)
    for (size_t j = i; j > 0 && found_[j].first < found_[j - 1].first; --j) std::swap(found_[j], found_[j - 1]);
  for (const auto& f : found_) detections_.emplace_back(f.second);
  const bool hasAny = !detections_.empty();
  // Only a change between empty and filled counts; going from one object to three fires nothing.
  // The list is complete by now, so listeners can query it.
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
  // Written as a negation so that a NaN interval is turned away too.
  if (!(pulseInterval > 0)) return;
  sinceLastPulse_ += time().deltaTime;
  if (sinceLastPulse_ + 1e-6f >= pulseInterval) {
    // A long frame gives one pulse, not several: with an interval of 0.5 and 1.7 seconds gathered,
    // 0.2 carries over.
    sinceLastPulse_ = std::fmod(sinceLastPulse_, pulseInterval);
    pulse();
  }
}

}  // namespace hantu
