#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/render/ParticleSystem.h"

namespace hantu {
namespace {

class ParticleFixture : public ::testing::Test {
 protected:
  ParticleSystem& make(bool playOnAwake = false) {
    SceneObject& o = world.createDetached("Effect");
    auto& ps = o.addComponent<ParticleSystem>();
    ps.playOnAwake = playOnAwake;
    ps.emissionRate = 10;
    ps.lifetime = 0.5f;
    world.addToScene(o);
    return ps;
  }
  void run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 100 + 0.5f); ++i) world.step(0.01f);
  }
  World world;
};

TEST_F(ParticleFixture, PlayOnAwakeStartsWhenTheObjectIsEnabled) {
  ParticleSystem& ps = make(true);
  EXPECT_TRUE(ps.isEmitting());
  ParticleSystem& idle = make(false);
  EXPECT_FALSE(idle.isPlaying());
}

TEST_F(ParticleFixture, EmitsAtItsRateAndParticlesDieAfterTheirLifetime) {
  ParticleSystem& ps = make();
  ps.play();
  run(0.3f);
  EXPECT_EQ(ps.particles().size(), 3u);
  run(1.0f);
  // Steady state: rate × lifetime alive.
  EXPECT_NEAR(static_cast<double>(ps.particles().size()), 5, 1);
  for (const auto& p : ps.particles()) EXPECT_LT(p.age, p.lifetime);
}

TEST_F(ParticleFixture, StopEndsEmissionAndPlayingEndsWithTheLastParticle) {
  ParticleSystem& ps = make();
  ps.play();
  run(0.5f);
  ps.stop();
  EXPECT_FALSE(ps.isEmitting());
  EXPECT_TRUE(ps.isPlaying());
  run(0.6f);
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_TRUE(ps.particles().empty());
}

TEST_F(ParticleFixture, ANonLoopingSystemStopsAfterItsDuration) {
  ParticleSystem& ps = make();
  ps.looping = false;
  ps.duration = 0.2f;
  ps.play();
  run(0.3f);
  EXPECT_FALSE(ps.isEmitting());
  EXPECT_LE(ps.particles().size(), 2u);
}

TEST_F(ParticleFixture, ParticlesMoveAlongTheEmitterDirectionWithinTheCone) {
  ParticleSystem& ps = make();
  ps.object().transform().setEulerAngles({0, 90, 0});
  ps.direction = {0, 0, 1};  // forward of an emitter turned to face +x
  ps.spreadAngle = 10;
  ps.burstCount = 50;
  ps.play();
  ASSERT_EQ(ps.particles().size(), 50u);
  for (const auto& p : ps.particles()) {
    float cosAngle = p.velocity.normalized().x;
    EXPECT_GE(cosAngle, std::cos(10.5f * 3.14159265f / 180));
    EXPECT_NEAR(p.velocity.length(), ps.startSpeed, 1e-4f);
  }
}

TEST_F(ParticleFixture, NeverExceedsTheParticleCapAndAStallDoesNotFlood) {
  ParticleSystem& ps = make();
  ps.emissionRate = 1000;
  ps.lifetime = 10;
  ps.maxParticles = 40;
  ps.play();
  world.step(0.3f);
  EXPECT_EQ(ps.particles().size(), 40u);
}

TEST_F(ParticleFixture, SizeAndColourBlendOverLife) {
  ParticleSystem& ps = make();
  Particle p;
  p.lifetime = 2;
  p.age = 1;
  EXPECT_NEAR(ps.sizeOf(p), (ps.startSize + ps.endSize) / 2, 1e-5f);
  EXPECT_NEAR(ps.colorOf(p).a, 0.5f, 1e-5f);
}

}  // namespace
}  // namespace hantu
