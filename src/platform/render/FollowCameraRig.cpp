#include "platform/render/FollowCameraRig.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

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
  t.entry("setHorizontalAxis", &FollowCameraRig::setHorizontalAxis);
  t.entry("setVerticalAxis", &FollowCameraRig::setVerticalAxis);
}

namespace {
uint64_t nextEnableOrder() {
  static uint64_t counter = 0;
  return ++counter;
}
}  // namespace

float FollowCameraRig::clampedVerticalAxis() const {
  float lo = std::min(minVerticalAxis, maxVerticalAxis), hi = std::max(minVerticalAxis, maxVerticalAxis);
  // Beyond ±89.9° the look-at would flip over the pole.
  return clamp(clamp(verticalAxis, lo, hi), -89.9f, 89.9f);
}

Quat FollowCameraRig::desiredRotation() const {
  if (mode == RigMode::FirstPerson) return transform().rotation();
  return Quat::euler(clampedVerticalAxis(), horizontalAxis, 0);
}

Vec3 FollowCameraRig::desiredPosition() const {
  if (mode == RigMode::FirstPerson) return transform().position();
  Vec3 pivot = (target ? target->position() : transform().position()) + targetOffset;
  return pivot - desiredRotation() * Vec3::forward() * std::max(distance, 0.0f);
}

void FollowCameraRig::onEnable() {
  enableOrder_ = nextEnableOrder();
  world().need<CameraRigSystem>().add(*this);
}

void FollowCameraRig::onDisable() {
  if (auto* s = world().subsystem<CameraRigSystem>()) s->remove(*this);
}

void CameraRigSystem::add(FollowCameraRig& rig) {
  if (std::find(rigs_.begin(), rigs_.end(), &rig) == rigs_.end()) rigs_.push_back(&rig);
}

void CameraRigSystem::remove(FollowCameraRig& rig) { std::erase(rigs_, &rig); }

void CameraRigSystem::componentDestroyed(World&, Component& c) {
  std::erase(rigs_, static_cast<FollowCameraRig*>(dynamic_cast<FollowCameraRig*>(&c)));
}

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
  if (!rig) return;
  Camera* cam = rig->camera ? rig->camera.get() : Camera::main(world);
  if (!cam) return;
  Transform& t = cam->transform();
  Vec3 want = rig->desiredPosition();
  Quat rot = rig->desiredRotation();
  // A rig that just took over, or a new camera, starts in place rather than sweeping across.
  bool fresh = lastRig_.get() != rig || lastCamera_.get() != cam;
  Vec3 pos = want;
  if (!fresh && rig->positionDamping > 0) {
    float dt = world.time().unscaledDeltaTime;
    float k = 1 - std::exp(-dt * 3 / rig->positionDamping);
    pos = lerp(t.position(), want, k);
    if (rig->mode == RigMode::Orbit) {
      // Keep looking at the pivot while the position catches up.
      Vec3 pivot = want + rot * Vec3::forward() * std::max(rig->distance, 0.0f);
      Vec3 look = pivot - pos;
      if (look.lengthSquared() > 1e-8f) rot = Quat::lookRotation(look);
    }
  }
  t.setPositionAndRotation(pos, rot);
  lastRig_ = Ref<FollowCameraRig>(rig);
  lastCamera_ = Ref<Camera>(cam);
}

}  // namespace hantu
