/*
 * Checks the life of particles by stepping a world in steps of 0.01 seconds. The fixture's systems
 * emit 10 particles a second that live 0.5 seconds, and most expected counts follow from those two
 * numbers. Playing and emitting are separate states: after stop() a system still plays until its
 * last particle has died.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/render/ParticleSystem.h"
#include "TestSupport.h"

namespace hantu {
namespace {

class ParticleFixture : public ::testing::Test {
 protected:
  ParticleSystem& make(bool playOnAwake = false) {
    // Built detached so that playOnAwake and the rates are set before the object enters the scene;
    // adding it is what starts a system that plays on awake.
    SceneObject& o = world.createDetached("Effect");
    auto& ps = o.addComponent<ParticleSystem>();
    ps.playOnAwake = playOnAwake;
    ps.emissionRate = 10;
    ps.lifetime = 0.5f;
    world.addToScene(o);
    return ps;
  }
  void run(float seconds) {
    // Adding 0.5 rounds to the nearest step before the cast cuts off the fraction, so 0.3 seconds
    // gives 30 steps.
    hantu::test::frames(world, static_cast<int>(seconds * 100 + 0.5f), 0.01f);
  }
  World world;
};

TEST_F(ParticleFixture, play_on_awake_starts_when_the_object_is_enabled) {
  ParticleSystem& ps = make(true);
  EXPECT_TRUE(ps.isEmitting());
  ParticleSystem& idle = make(false);
  EXPECT_FALSE(idle.isPlaying());
}

TEST_F(ParticleFixture, emits_at_its_rate_and_particles_die_after_their_lifetime) {
  ParticleSystem& ps = make();
  ps.play();
  run(0.3f);
  // 10 per second for 0.3 seconds is 3, and none has reached the age of 0.5.
  EXPECT_EQ(ps.particles().size(), 3u);
  run(1.0f);
  // Steady state: rate × lifetime alive.
  EXPECT_NEAR(static_cast<double>(ps.particles().size()), 5, 1);
  for (const auto& p : ps.particles()) EXPECT_LT(p.age, p.lifetime);
}

TEST_F(ParticleFixture, stop_ends_emission_and_playing_ends_with_the_last_particle) {
  ParticleSystem& ps = make();
  ps.play();
  run(0.5f);
  ps.stop();
  EXPECT_FALSE(ps.isEmitting());
  EXPECT_TRUE(ps.isPlaying());
  // Longer than the 0.5 second lifetime, so even a particle born just before stop() is gone.
  run(0.6f);
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_TRUE(ps.particles().empty());
}

TEST_F(ParticleFixture, a_non_looping_system_stops_after_its_duration) {
  ParticleSystem& ps = make();
  ps.looping = false;
  ps.duration = 0.2f;
  ps.play();
  run(0.3f);
  EXPECT_FALSE(ps.isEmitting());
  // 0.2 seconds at 10 per second allows at most 2 particles.
  EXPECT_LE(ps.particles().size(), 2u);
}

TEST_F(ParticleFixture, particles_move_along_the_emitter_direction_within_the_cone) {
  ParticleSystem& ps = make();
  ps.object().transform().setEulerAngles({0, 90, 0});
  ps.direction = {0, 0, 1};  // forward of an emitter turned to face +x
  ps.spreadAngle = 10;
  ps.burstCount = 50;
  ps.play();
  // The burst is emitted inside play(), before any step.
  ASSERT_EQ(ps.particles().size(), 50u);
  for (const auto& p : ps.particles()) {
    // The emitter's forward is world +x, so the x of the unit velocity is the cosine of the angle
    // to the axis. The limit allows half a degree beyond the spread of 10.
    float cosAngle = p.velocity.normalized().x;
    EXPECT_GE(cosAngle, std::cos(10.5f * 3.14159265f / 180));
    EXPECT_NEAR(p.velocity.length(), ps.startSpeed, 1e-4f);
  }
}

TEST_F(ParticleFixture, never_exceeds_the_particle_cap_and_a_stall_does_not_flood) {
  ParticleSystem& ps = make();
  ps.emissionRate = 1000;
  ps.lifetime = 10;
  ps.maxParticles = 40;
  ps.play();
  // One long step asks for 1000 * 0.3 = 300 particles; the cap holds it to 40.
  world.step(0.3f);
  EXPECT_EQ(ps.particles().size(), 40u);
}

TEST_F(ParticleFixture, size_and_colour_blend_over_life) {
  ParticleSystem& ps = make();
  Particle p;
  p.lifetime = 2;
  // Halfway through a lifetime of 2, so size and alpha must be the averages of their start and end
  // values.
  p.age = 1;
  EXPECT_NEAR(ps.sizeOf(p), (ps.startSize + ps.endSize) / 2, 1e-5f);
  EXPECT_NEAR(ps.colorOf(p).a, 0.5f, 1e-5f);
}

}  // namespace
}  // namespace hantu
