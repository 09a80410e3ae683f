/*
 * Places a camera for the winning follow rig after the late updates. Rigs join CameraRigSystem
 * when enabled and leave it when disabled or destroyed. Each frame activeRig picks one, the rig
 * derives rotation, pivot and clear distance from its fields, and afterLateUpdate eases the camera
 * toward them. shownDistance_ carries the orbit distance from frame to frame and also drives
 * hiding, so it has to be updated before updateHiding runs.
 */
#include "platform/render/FollowCameraRig.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace hantu {

HANTU_ENUM(RigMode, Orbit, FirstPerson);

HANTU_COMPONENT(FollowCameraRig) {
  t.field("mode", &FollowCameraRig::mode);
  t.field("target", &FollowCameraRig::target);
  t.field("camera", &FollowCameraRig::camera);
  t.field("horizontalAxis", &FollowCameraRig::horizontalAxis);
  t.field("verticalAxis", &FollowCameraRig::verticalAxis);
  t.field("minVerticalAxis", &FollowCameraRig::minVerticalAxis);
  t.field("maxVerticalAxis", &FollowCameraRig::maxVerticalAxis);
  t.field("distance", &FollowCameraRig::distance);
  t.field("targetOffset", &FollowCameraRig::targetOffset);
  t.field("positionDamping", &FollowCameraRig::positionDamping);
  t.field("priority", &FollowCameraRig::priority);
  t.field("avoidObstacles", &FollowCameraRig::avoidObstacles);
  t.field("obstacleRadius", &FollowCameraRig::obstacleRadius);
  t.field("obstacleLayers", &FollowCameraRig::obstacleLayers);
  t.field("minDistance", &FollowCameraRig::minDistance);
  t.field("returnTime", &FollowCameraRig::returnTime);
  t.field("hideWhenClose", &FollowCameraRig::hideWhenClose);
  t.field("hideWithin", &FollowCameraRig::hideWithin);
  // Read-only because afterLateUpdate computes it.
  t.readOnly("shownDistance", &FollowCameraRig::shownDistance);
  t.entry("setHorizontalAxis", &FollowCameraRig::setHorizontalAxis);
  t.entry("setVerticalAxis", &FollowCameraRig::setVerticalAxis);
}

namespace {
// Counts from 1, so the default enableOrder_ of 0 ranks below any rig that has been enabled.
uint64_t nextEnableOrder() {
  static uint64_t counter = 0;
  return ++counter;
}
}  // namespace

// Limits given in the wrong order are swapped. With -30..70, an axis of 100 becomes 70; with
// -100..100, an axis of 95 becomes 89.9.
float FollowCameraRig::clampedVerticalAxis() const {
  float lo = std::min(minVerticalAxis, maxVerticalAxis), hi = std::max(minVerticalAxis, maxVerticalAxis);
  // Beyond ±89.9° the look-at would flip over the pole.
  return clamp(clamp(verticalAxis, lo, hi), -89.9f, 89.9f);
}

Quat FollowCameraRig::desiredRotation() const {
  if (mode == RigMode::FirstPerson) return transform().rotation();
  return Quat::euler(clampedVerticalAxis(), horizontalAxis, 0);
}

Vec3 FollowCameraRig::pivot() const { return (target ? target->position() : transform().position()) + targetOffset; }

// Backs away from the pivot against the view direction. A negative distance counts as 0, which
// puts the camera on the pivot itself.
Vec3 FollowCameraRig::desiredPosition() const {
  if (mode == RigMode::FirstPerson) return transform().position();
  return pivot() - desiredRotation() * Vec3::forward() * std::max(distance, 0.0f);
}

namespace {
// What the rig follows does not block its view of itself: the body the target belongs to, or
// the target alone.
const SceneObject* followed(const FollowCameraRig& rig) {
  if (!rig.target) return nullptr;
  // The nearest ancestor with a Rigidbody wins, so a target set on a head or hand still yields the
  // whole body.
  for (Transform* t = rig.target.get(); t; t = t->parent())
    if (t->object().getComponent<Rigidbody>()) return &t->object();
  return &rig.target->object();
}
}  // namespace

float FollowCameraRig::clearDistance() const {
  const float full = std::max(distance, 0.0f);
  PhysicsWorld* physics = world().subsystem<PhysicsWorld>();
  // Written as !(x > 0) so that a NaN radius also skips the cast.
  if (!avoidObstacles || mode != RigMode::Orbit || !physics || !(obstacleRadius > 0)) return full;
  const Vec3 back = desiredRotation() * Vec3::back();
  auto hit = physics->sphereCast(pivot(), obstacleRadius, back, full, uint32_t(obstacleLayers), QueryTriggers::Ignore,
                                 followed(*this));
  if (!hit) return full;
  // With distance 5 and minDistance 0.5, a hit at 2 gives 2 and a hit at 0.2 gives 0.5. The lower
  // bound is capped at full because std::clamp needs its bounds in order, even with minDistance 8.
  return std::clamp(hit->distance, std::min(std::max(minDistance, 0.0f), full), full);
}

// Takes a new number on each enable, so switching a rig off and on makes it the latest among
// equals.
void FollowCameraRig::onEnable() {
  enableOrder_ = nextEnableOrder();
  world().need<CameraRigSystem>().add(*this);
}

void FollowCameraRig::onDisable() {
  // Once removed, the rig is no longer visited by the system, so its hidden renderers must come
  // back here.
  showHidden();
  if (auto* s = world().subsystem<CameraRigSystem>()) s->remove(*this);
}

void FollowCameraRig::updateHiding(bool placing) {
  SceneObject* hide = hideWhenClose.get();
  // The test for >= 0 excludes the -1 of a rig that has not placed a camera yet. The upper bound
  // is strict, so hideWithin 0 never hides.
  const bool close = placing && hide && mode == RigMode::Orbit && shownDistance_ >= 0 && shownDistance_ < hideWithin;
  if (!close) {
    showHidden();
    return;
  }
  // Checked every frame: a part shown again meanwhile (a skin, the camera switch) hides too.
  for (Renderer* r : hide->getComponentsInChildren<Renderer>())
    if (r->isVisible()) {
      r->setVisible(false);
      hidden_.emplace_back(r);
    }
}

void FollowCameraRig::showHidden() {
  // Only what the rig itself hid comes back, so a part hidden by the game stays hidden.
  for (const Ref<Renderer>& r : hidden_)
    if (Renderer* renderer = r.get()) renderer->setVisible(true);
  hidden_.clear();
}

void CameraRigSystem::add(FollowCameraRig& rig) {
  if (std::find(rigs_.begin(), rigs_.end(), &rig) == rigs_.end()) rigs_.push_back(&rig);
}

void CameraRigSystem::remove(FollowCameraRig& rig) { std::erase(rigs_, &rig); }

// The list holds plain pointers, so a destroyed rig has to leave it before the next frame walks
// it.
void CameraRigSystem::componentDestroyed(World&, Component& c) {
  auto* rig = dynamic_cast<FollowCameraRig*>(&c);
  if (!rig) return;
  rig->showHidden();
  std::erase(rigs_, rig);
}

// Two rigs of priority 10 with enable orders 3 and 7 give the one with 7. Returns null when no
// listed rig is active.
FollowCameraRig* CameraRigSystem::activeRig() const {
  FollowCameraRig* best = nullptr;
  for (FollowCameraRig* r : rigs_) {
    if (!r->isActiveAndEnabled()) continue;
    if (!best || r->priority > best->priority ||
        (r->priority == best->priority && r->enableOrder() > best->enableOrder()))
      best = r;
  }
  return best;
}

void CameraRigSystem::afterLateUpdate(World& world) {
  FollowCameraRig* rig = activeRig();
  Camera* cam = !rig ? nullptr : rig->camera ? rig->camera.get() : Camera::main(world);
  // Rigs that are not placing let go first and the active one hides last, so when both hide the
  // same object it ends up hidden.
  for (FollowCameraRig* r : rigs_)
    if (r != rig || !cam) r->updateHiding(false);
  if (!rig || !cam) return;
  Transform& t = cam->transform();
  Quat rot = rig->desiredRotation();
  // A rig that just took over, or a new camera, starts in place rather than sweeping across.
  bool fresh = lastRig_.get() != rig || lastCamera_.get() != cam;
  bool pulledIn = false;
  Vec3 want = rig->desiredPosition();
  if (rig->mode == RigMode::Orbit) {
    const float clear = rig->clearDistance();
    float& shown = rig->shownDistance_;
    // Must be compared before shown is overwritten below, as the damping step relies on it.
    pulledIn = clear < shown;
    if (fresh || shown < 0 || pulledIn || !rig->avoidObstacles || !(rig->returnTime > 0)) {
      shown = clear;
    } else {
      // Exponential easing that does not depend on frame rate: after returnTime the remaining gap
      // is e^-3, about 5%. Going from 2 to 5 therefore reaches about 4.85. Unscaled time keeps it
      // moving when game time is slowed.
      const float k = 1 - std::exp(-world.time().unscaledDeltaTime * 3 / rig->returnTime);
      shown += (clear - shown) * k;
    }
    want = rig->pivot() + rot * Vec3::back() * shown;
  }
  Vec3 pos = want;
  // Coming in front of an obstacle is never damped: the view must not wait behind a wall.
  if (!fresh && !pulledIn && rig->positionDamping > 0) {
    float dt = world.time().unscaledDeltaTime;
    float k = 1 - std::exp(-dt * 3 / rig->positionDamping);
    pos = lerp(t.position(), want, k);
    if (rig->mode == RigMode::Orbit) {
      // Keep looking at the pivot while the position catches up.
      Vec3 look = rig->pivot() - pos;
      // Too close to the pivot there is no usable direction, so the rig's own rotation stays.
      if (look.lengthSquared() > 1e-8f) rot = Quat::lookRotation(look);
    }
  }
  t.setPositionAndRotation(pos, rot);
  rig->updateHiding(true);
  // Left unchanged on the early return above, so the same rig resuming with the same camera eases
  // on from where the camera stands.
  lastRig_ = Ref<FollowCameraRig>(rig);
  lastCamera_ = Ref<Camera>(cam);
}

}  // namespace hantu
