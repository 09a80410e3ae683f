/*
 * Simulates particles on the CPU. Each update ages and moves the live particles, drops the expired
 * ones and then emits new ones, so a new particle starts at age 0 and first moves a frame later.
 * Emission runs on a clock and a fractional debt that play() resets, while particles already out
 * stay.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Registry.h"
#include "platform/core/World.h"

namespace hantu {

HANTU_COMPONENT(ParticleSystem) {
  t.field("playOnAwake", &ParticleSystem::playOnAwake);
  t.field("looping", &ParticleSystem::looping);
  t.field("duration", &ParticleSystem::duration);
  t.field("emissionRate", &ParticleSystem::emissionRate);
  t.field("burstCount", &ParticleSystem::burstCount);
  t.field("lifetime", &ParticleSystem::lifetime);
  t.field("startSpeed", &ParticleSystem::startSpeed);
  t.field("startSize", &ParticleSystem::startSize);
  t.field("endSize", &ParticleSystem::endSize);
  t.field("startColor", &ParticleSystem::startColor);
  t.field("endColor", &ParticleSystem::endColor);
  t.field("direction", &ParticleSystem::direction);
  t.field("spreadAngle", &ParticleSystem::spreadAngle);
  t.field("gravity", &ParticleSystem::gravity);
  t.field("maxParticles", &ParticleSystem::maxParticles);
  t.entry("Play", &ParticleSystem::play);
  t.entry("Stop", &ParticleSystem::stop);
  t.entry("Clear", &ParticleSystem::clear);
}

void ParticleSystem::onEnable() {
  if (playOnAwake) play();
}

void ParticleSystem::play() {
  emitting_ = true;
  emitClock_ = 0;
  emitDebt_ = 0;
  for (int i = 0; i < burstCount; ++i) emit();
}

void ParticleSystem::stop() { emitting_ = false; }

// The shifts and xors keep a nonzero state nonzero. The low 24 bits fit a float exactly, so the
// result runs from 0 to 1 with both ends included.
float ParticleSystem::random01() {
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  return static_cast<float>(rng_ & 0xffffff) / static_cast<float>(0xffffff);
}

void ParticleSystem::emit() {
  // At the cap the request is dropped, not queued.
  if (static_cast<int>(particles_.size()) >= std::max(maxParticles, 0)) return;
  // A direction inside the cone: tilt away from the axis, then spin about it.
  Vec3 axis = direction.normalized();
  if (axis == Vec3{}) axis = Vec3::up();
  // The square root keeps directions from bunching at the axis: a draw of 0.25 tilts by half of
  // spreadAngle, not a quarter.
  float tilt = spreadAngle * std::sqrt(random01());
  float spin = 360 * random01();
  Quat toAxis = Quat::fromToRotation(Vec3::up(), axis);
  Vec3 local = toAxis * (Quat::angleAxis(spin, Vec3::up()) * (Quat::angleAxis(tilt, Vec3::right()) * Vec3::up()));
  Particle p;
  p.position = transform().position();
  p.velocity = transform().rotation() * local * startSpeed;
  // The floor keeps the age / lifetime divisions in sizeOf and colorOf away from zero.
  p.lifetime = std::max(lifetime, 1e-3f);
  particles_.push_back(p);
}

float ParticleSystem::sizeOf(const Particle& p) const {
  return lerp(startSize, endSize, clamp01(p.age / p.lifetime));
}

Color ParticleSystem::colorOf(const Particle& p) const {
  return lerp(startColor, endColor, clamp01(p.age / p.lifetime));
}

void ParticleSystem::update() {
  float dt = time().deltaTime;
  if (dt <= 0) return;
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!emitting_) return;
  emitClock_ += dt;
  if (!looping && emitClock_ >= duration) {
    emitting_ = false;
    return;
  }
  // Fractions carry over between frames: rate 20 at dt 0.016 adds 0.32, so the fourth frame
  // reaches 1.28, emits one and keeps 0.28. The cap below is never under 1, or rates below 1 could
  // never emit.
  emitDebt_ += std::max(emissionRate, 0.0f) * dt;
  // A stalled frame emits at most one second's worth rather than a flood.
  emitDebt_ = std::min(emitDebt_, std::max(emissionRate, 1.0f));
  while (emitDebt_ >= 1) {
    emitDebt_ -= 1;
    emit();
  }
}

}  // namespace hantu
