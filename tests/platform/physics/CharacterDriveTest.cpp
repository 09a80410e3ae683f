// A character body driven at speed into level geometry (slopes and thin ramps, wall corners,
// step edges, low ceilings, mesh ground) and jumping there, as the player is: its velocity is
// written every frame and jumps are a one-step upward push. After every step it must not be
// inside any collider.
#include <cmath>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

using namespace hantu;
using namespace hantu::testing;

namespace {

constexpr float kRadius = 0.4f;
constexpr float kHeight = 2.0f;
// Deeper than this counts as inside: contacts settle a little into each other.
constexpr float kTolerance = 0.05f;

struct Block {
  Vec3 position;
  Vec3 size;
  Vec3 euler;
};

struct DriveCase {
  const char* name;
  std::vector<Block> blocks;
  Vec3 start;      // the body's feet
  Vec3 direction;  // driven along this (horizontal)
  bool meshGround = false;
};

const float kDegrees = 1.0f;

const DriveCase kCases[] = {
    // A ramp that is a thin slab tilted up to a plateau: where it is high, there is a gap under
    // it about a head high.
    {"beside_a_thin_ramp_where_it_is_high", {{{0, 1.26f, 0}, {4, 0.5f, 10.44f}, {-16.7f * kDegrees, 0, 0}}}, {-3, 0, 3}, {1, 0, 0}},
    {"beside_a_thin_ramp_where_it_is_low", {{{0, 1.26f, 0}, {4, 0.5f, 10.44f}, {-16.7f, 0, 0}}}, {-3, 0, -3}, {1, 0, 0}},
    {"up_a_thin_ramp", {{{0, 1.26f, 0}, {4, 0.5f, 10.44f}, {-16.7f, 0, 0}}}, {0, 0, -8}, {0, 0, 1}},
    {"up_a_steep_slope", {{{0, 0, 0}, {4, 2, 8}, {-35, 0, 0}}}, {0, 0, -6}, {0, 0, 1}},
    {"into_a_square_corner", {{{0, 1.5f, 3}, {8, 3, 0.5f}, {}}, {{3, 1.5f, 0}, {0.5f, 3, 8}, {}}}, {-2, 0, -2}, {0.7071f, 0, 0.7071f}},
    {"into_a_sharp_corner", {{{0, 1.5f, 2}, {8, 3, 0.5f}, {0, 15, 0}}, {{0, 1.5f, 2}, {8, 3, 0.5f}, {0, -15, 0}}}, {0, 0, -3}, {0, 0, 1}},
    {"at_a_step_edge", {{{0, 0.2f, 2}, {6, 0.4f, 2}, {}}}, {0, 0, -2}, {0, 0, 1}},
    {"at_a_block_a_metre_high", {{{0, 0.5f, 2}, {6, 1, 2}, {}}}, {0, 0, -2}, {0, 0, 1}},
    {"under_a_low_ceiling", {{{0, 2.4f, 3}, {6, 0.8f, 4}, {}}}, {0, 0, -2}, {0, 0, 1}},
    {"at_a_block_edge_diagonally", {{{0, 0.5f, 2}, {2, 1, 2}, {0, 45, 0}}}, {-2, 0, -2}, {0.7071f, 0, 0.7071f}},
    {"up_a_mesh_slope", {}, {0, 0, -4}, {0, 0, 1}, true},
};

class CharacterScene : public PhysicsTest {
 protected:
  void build(const DriveCase& c) {
    ground();
    for (const Block& b : c.blocks) {
      SceneObject& o = box("Block", b.position, b.size);
      o.transform().setEulerAngles(b.euler);
      o.getComponent<BoxCollider>()->refresh();
    }
    if (c.meshGround) {
      // A slope of two triangles from z = 0 (on the ground) up to 3 m at z = 6.
      SceneObject& o = world.createObject("Lereng");
      auto& mesh = o.addComponent<MeshCollider>();
      mesh.setMesh({{-3, 0, 0}, {3, 0, 0}, {3, 3, 6}, {-3, 3, 6}}, {0, 2, 1, 0, 3, 2});
    }
    SceneObject& p = world.createObject("Player");
    p.transform().setPosition(c.start);
    auto& capsule = p.addComponent<CapsuleCollider>();
    capsule.radius = kRadius;
    capsule.height = kHeight;
    capsule.center = {0, kHeight / 2, 0};
    capsule.slidesOnWalls = true;
    capsule.refresh();
    body = &p.addComponent<Rigidbody>();
    body->freezeRotationX = body->freezeRotationY = body->freezeRotationZ = true;
  }

  // How deep the capsule is inside anything else: the largest shrinking of its radius that
  // still touches something, found by halving.
  float depthInside() {
    Vec3 feet = body->transform().position();
    auto touches = [&](float shrink) {
      const float r = kRadius - shrink;
      for (float y = kRadius; y <= kHeight - kRadius + 1e-4f; y += 0.05f)
        for (Collider* c : physics().overlapSphere(feet + Vec3{0, y, 0}, r, kAllLayers, QueryTriggers::Ignore))
          if (&c->object() != &body->object()) return true;
      return false;
    };
    if (!touches(kTolerance)) return 0;
    float lo = kTolerance, hi = kRadius;
    for (int i = 0; i < 12; ++i) (touches((lo + hi) / 2) ? lo : hi) = (lo + hi) / 2;
    return lo;
  }

  Rigidbody* body = nullptr;
};

class CharacterDriveTest : public CharacterScene, public ::testing::WithParamInterface<std::tuple<DriveCase, float>> {};

TEST_P(CharacterDriveTest, is_never_inside_a_collider_after_any_step) {
  const auto& [c, speed] = GetParam();
  build(c);
  steps(5);
  physics().syncTransforms();
  ASSERT_EQ(depthInside(), 0) << "starts clear";
  // Three seconds of pushing at 50 frames a second, with a jump now and then.
  for (int frame = 0; frame < 150; ++frame) {
    Vec3 v = body->velocity();
    body->setVelocity({c.direction.x * speed, v.y, c.direction.z * speed});
    if (frame % 40 == 20) body->addForce({0, 300, 0});
    steps(1);
    float depth = depthInside();
    ASSERT_EQ(depth, 0) << "frame " << frame << ": " << depth << " m inside, feet at ("
                        << body->transform().position().x << ", " << body->transform().position().y << ", "
                        << body->transform().position().z << ")";
  }
}

INSTANTIATE_TEST_SUITE_P(Geometry, CharacterDriveTest,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Values(5.0f, 9.0f, 15.0f)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_at_" +
                                  std::to_string(int(std::get<1>(info.param))) + "_m_s";
                         });

TEST_F(CharacterScene, pushed_into_a_wall_in_mid_air_slides_down_it) {
  build({"a_tall_wall", {{{0, 1.5f, 2}, {6, 3, 2}, {}}}, {0, 1, 0.5f}, {0, 0, 1}});
  for (int frame = 0; frame < 60; ++frame) {
    body->setVelocity({0, body->velocity().y, 9});
    steps(1);
  }
  EXPECT_LT(body->transform().position().y, 0.05f) << "a character does not hang on walls";
}

}  // namespace
