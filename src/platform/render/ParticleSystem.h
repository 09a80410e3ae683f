#pragma once
// A simple emitter of camera-facing quads. Particles live in world space (they stay behind
// when the emitter moves) and are simulated in the per-frame hook on scaled time, so skill
// effects behave the same headless; only drawing needs a window.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vec.h"

namespace hantu {

struct Particle {
  Vec3 position;
  Vec3 velocity;
  float age = 0;
  float lifetime = 1;
};

class ParticleSystem : public Component {
 public:
  bool playOnAwake = true;
  bool looping = true;
  float duration = 1;       // seconds of emission when not looping
  float emissionRate = 20;  // particles per second
  int burstCount = 0;       // emitted at once when play() starts
  float lifetime = 1;
  float startSpeed = 2;
  float startSize = 0.3f;
  float endSize = 0.1f;
  Color startColor = Color::white();
  Color endColor{1, 1, 1, 0};
  Vec3 direction{0, 1, 0};  // in the emitter's own frame
  float spreadAngle = 25;   // half-angle of the emission cone, degrees
  float gravity = 0;        // downward acceleration
  int maxParticles = 500;

  void play();
  // Stops emitting; particles already out finish their lives.
  void stop();
  void clear() { particles_.clear(); }
  bool isEmitting() const { return emitting_; }
  // Emitting, or with particles still alive.
  bool isPlaying() const { return emitting_ || !particles_.empty(); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Size and colour of a particle at its age.
  float sizeOf(const Particle& p) const;
  Color colorOf(const Particle& p) const;

  void onEnable() override;
  void update() override;

 private:
  void emit();
  float random01();

  std::vector<Particle> particles_;
  bool emitting_ = false;
  float emitClock_ = 0;
  float emitDebt_ = 0;
  uint32_t rng_ = 0x2545f491u;
};

}  // namespace hantu
