/*
 * Runs down two independent timers, one for shake and one for flash, and puts the shake on a
 * camera as an offset. shake() and flash() only set up state and update() advances it.
 * applyOffset() does the writing to renderOffset and remembers which camera it wrote to, so that
 * the offset can be taken off again.
 */
#include "platform/render/CameraEffects.h"

#include <cmath>

#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace hantu {

HANTU_COMPONENT(CameraEffects) {
  t.field("shakeAmplitude", &CameraEffects::shakeAmplitude);
  t.field("shakeFrequency", &CameraEffects::shakeFrequency);
  t.entry("shake", &CameraEffects::shake);
}

namespace {

// A repeatable pseudo-random direction for the n-th step of a shake, so runs are identical.
Vec3 jitterDirection(uint32_t seed, int64_t step) {
  auto h = static_cast<uint32_t>(step) * 2654435761u ^ seed;
  auto next = [&h] {
    h ^= h << 13;
    h ^= h >> 17;
    h ^= h << 5;
    return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff) * 2 - 1;
  };
  Vec3 d{next(), next(), next() * 0.3f};
  return d.normalized();
}

}  // namespace

CameraEffects& CameraEffects::of(World& world) {
  if (auto* e = world.findComponent<CameraEffects>()) return *e;
  if (Camera* cam = Camera::main(world)) return cam->object().addComponent<CameraEffects>();
  return world.createObject("CameraEffects").addComponent<CameraEffects>();
}

void CameraEffects::shake(float seconds) {
  if (!(seconds > 0)) return;
  // Time left is what counts: with 0.3 s remaining, a 0.2 s call is ignored and a 0.3 s one starts
  // over.
  if (seconds >= shakeLeft_) {
    shakeLeft_ = seconds;
    shakeLength_ = seconds;
    shakeClock_ = 0;
  }
}

void CameraEffects::flash(Color color, float seconds) {
  if (!(seconds > 0)) return;
  flashColor_ = color;
  flashLeft_ = flashLength_ = seconds;
}

Color CameraEffects::flashColor() const {
  if (flashLeft_ <= 0 || flashLength_ <= 0) return Color::clear();
  Color c = flashColor_;
  c.a *= flashLeft_ / flashLength_;
  return c;
}

void CameraEffects::applyOffset(Vec3 offset) {
  offset_ = offset;
  Camera* cam = object().getComponent<Camera>();
  if (!cam) cam = Camera::main(world());
  // When the target camera has changed, the old one would otherwise keep its last offset.
  if (Camera* old = shaken_.get(); old && old != cam) old->renderOffset = {};
  if (cam) cam->renderOffset = offset;
  shaken_ = Ref<Camera>(cam);
}

void CameraEffects::update() {
  float dt = time().unscaledDeltaTime;
  if (flashLeft_ > 0) flashLeft_ = std::max(0.0f, flashLeft_ - dt);
  if (shakeLeft_ > 0) {
    shakeLeft_ = std::max(0.0f, shakeLeft_ - dt);
    shakeClock_ += dt;
    if (shakeLeft_ <= 0) {
      applyOffset({});
    } else {
      auto step = static_cast<int64_t>(shakeClock_ * shakeFrequency);
      // Fades linearly: with amplitude 0.15 and 0.2 s left of 0.5, the offset is 0.06 long.
      float strength = shakeAmplitude * (shakeLeft_ / shakeLength_);
      applyOffset(jitterDirection(seed_, step) * strength);
    }
  }
}

void CameraEffects::onDisable() {
  // Takes the offset off the camera but leaves the timers, so a shake with time left carries on at
  // the next update().
  if (offset_ != Vec3{}) applyOffset({});
}

}  // namespace hantu
