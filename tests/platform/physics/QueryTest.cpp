/*
 * Checks what rays, sphere casts and overlap tests find in small scenes whose distances can be
 * worked out by hand. The filter rules (layer mask, triggers, maximum distance, ignored object)
 * run as tables over one shared row of boxes. Later tests build their own scenes for scaled
 * shapes, moved objects, overlaps and meshes. Some query straight after a change and others step
 * or sync first, and that difference is part of what they check.
 */
#include <algorithm>
#include <cmath>

#include "PhysicsFixture.h"
#include "platform/core/Log.h"

using namespace hantu;
using namespace hantu::testing;

namespace {

// Boxes of size 1 along +x: Near at x 3 (layer 8), Far at x 6 (layer 0), a trigger at x 1.5.
class RaycastTest : public PhysicsTest {
 protected:
  // The member initializers build the scene in the fixture's constructor, after the base class has
  // made the world and before SetUp() runs. Googletest constructs a new fixture for each test, so
  // a test may move or deactivate these boxes freely.
  SceneObject& nearBox = box("Near", {3, 0, 0});
  SceneObject& farBox = box("Far", {6, 0, 0});
  SceneObject& zone = box("Zone", {1.5f, 0, 0}, {1, 1, 1}, true);
  void SetUp() override {
    nearBox.setLayer(8);
    steps(1);
  }
};

struct RayCase {
  const char* name;
  // Bit n stands for layer n, so ~(1u << 8) lets through everything except Near's layer.
  uint32_t mask;
  QueryTriggers triggers;
  float maxDistance;
  const char* expected;  // nullptr: no hit
  float distance;
};

// The limit of 2.4 ends just before Near's face at 2.5. The empty mask row includes triggers, so
// the mask alone has to keep all three boxes out.
const RayCase kRayCases[] = {
    {"closest_of_all", kAllLayers, QueryTriggers::Ignore, PhysicsWorld::kInfinity, "Near", 2.5f},
    {"layer_outside_the_mask_is_passed_through", ~(1u << 8), QueryTriggers::Ignore, PhysicsWorld::kInfinity, "Far", 5.5f},
    {"only_the_masked_layer", 1u << 8, QueryTriggers::Ignore, 100, "Near", 2.5f},
    {"triggers_when_asked", kAllLayers, QueryTriggers::Include, PhysicsWorld::kInfinity, "Zone", 1},
    {"short_ray_misses", kAllLayers, QueryTriggers::Ignore, 2.4f, nullptr, 0},
    {"empty_mask_hits_nothing", 0, QueryTriggers::Include, PhysicsWorld::kInfinity, nullptr, 0},
};

class RaycastCaseTest : public RaycastTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RaycastCaseTest, returns_the_closest_hit_that_passes_the_filter) {
  const RayCase& c = GetParam();
  auto hit = physics().raycast({0, 0, 0}, {1, 0, 0}, c.maxDistance, c.mask, c.triggers);
  if (!c.expected) {
    EXPECT_FALSE(hit);
    return;
  }
  // ASSERT ends the test here on a miss, before the lines below dereference an empty result.
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), c.expected);
  EXPECT_EQ(hit->collider, hit->object->getComponent<BoxCollider>());
  EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
  // The ray starts at the origin and runs along +x, so the x of the hit point equals the distance.
  // The normal points back towards the start.
  EXPECT_TRUE(near(hit->point, {c.distance, 0, 0}, 1e-3f));
  EXPECT_TRUE(near(hit->normal, {-1, 0, 0}, 1e-3f));
}

// Googletest builds test names from these strings, so each row needs a unique name of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Filters, RaycastCaseTest, ::testing::ValuesIn(kRayCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The same row of boxes met by a sphere of radius 0.5: its centre stops half a metre short.
struct SweepCase {
  const char* name;
  uint32_t mask;
  QueryTriggers triggers;
  // Name of an object the sweep should ignore, looked up in the world when the test runs; nullptr
  // ignores none.
  const char* passThrough;
  float maxDistance;
  const char* expected;  // nullptr: no hit
  float distance;
};

// Distances are those travelled by the sphere's centre: box centre minus half the box minus the
// radius. Near gives 3 - 0.5 - 0.5 = 2, Far gives 5 and Zone 0.5, so a limit of 1.9 falls just
// short of Near.
const SweepCase kSweepCases[] = {
    {"closest_of_all", kAllLayers, QueryTriggers::Ignore, nullptr, PhysicsWorld::kInfinity, "Near", 2},
    {"layer_outside_the_mask_is_passed_through", ~(1u << 8), QueryTriggers::Ignore, nullptr, 50, "Far", 5},
    {"triggers_when_asked", kAllLayers, QueryTriggers::Include, nullptr, 50, "Zone", 0.5f},
    {"an_object_passed_through", kAllLayers, QueryTriggers::Ignore, "Near", 50, "Far", 5},
    {"short_sweep_misses", kAllLayers, QueryTriggers::Ignore, nullptr, 1.9f, nullptr, 0},
};

class SphereCastCaseTest : public RaycastTest, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(SphereCastCaseTest, meets_the_first_collider_that_passes_the_filter) {
  const SweepCase& c = GetParam();
  const SceneObject* through = c.passThrough ? world.findObject(c.passThrough) : nullptr;
  auto hit = physics().sphereCast({0, 0, 0}, 0.5f, {1, 0, 0}, c.maxDistance, c.mask, c.triggers, through);
  if (!c.expected) {
    EXPECT_FALSE(hit);
    return;
  }
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), c.expected);
  EXPECT_NEAR(hit->distance, c.distance, 0.02f);
  // The contact lies one radius ahead of the centre: for Near 2 + 0.5 = 2.5, which is the face of
  // the box.
  EXPECT_NEAR(hit->point.x, c.distance + 0.5f, 0.02f) << "where the sphere touched";
  EXPECT_TRUE(near(hit->normal, {-1, 0, 0}, 1e-2f));
}

INSTANTIATE_TEST_SUITE_P(Filters, SphereCastCaseTest, ::testing::ValuesIn(kSweepCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The ball's surface at x 0.7 blocks the first sweep. Passing the body's object as the one to
// ignore must also let the sweep through the box on its child, or the second hit would be Tangan
// instead of Near.
TEST_F(RaycastTest, sphere_cast_passes_through_a_body_and_its_children_when_asked) {
  Rigidbody& rb = ball("Pemain", {1, 0, 0}, 0.3f);
  SceneObject& hand = world.createObject("Tangan", &rb.transform());
  hand.addComponent<BoxCollider>().setSize({0.2f, 0.2f, 0.2f});
  steps(1);
  auto blocked = physics().sphereCast({0, 0, 0}, 0.2f, {1, 0, 0});
  ASSERT_TRUE(blocked);
  EXPECT_EQ(blocked->object->name(), "Pemain");
  auto clear = physics().sphereCast({0, 0, 0}, 0.2f, {1, 0, 0}, 50, kAllLayers, QueryTriggers::Ignore, &rb.object());
  ASSERT_TRUE(clear);
  EXPECT_EQ(clear->object->name(), "Near");
}

// The sphere reaches x 2.7 and so already overlaps Near's face at 2.5. Its back at 2.1 stays clear
// of Zone, which ends at 2.
TEST_F(RaycastTest, sphere_that_starts_touching_a_collider_meets_it_at_once) {
  auto hit = physics().sphereCast({2.4f, 0, 0}, 0.3f, {1, 0, 0}, 50);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "Near");
  EXPECT_NEAR(hit->distance, 0, 1e-3f);
}

// Distance comes back in world units, not in multiples of the direction: 2.5 and not 0.25. The hit
// is Near although Zone is closer, because raycast leaves triggers out by default.
TEST_F(RaycastTest, direction_need_not_be_unit_length_and_a_zero_one_hits_nothing) {
  auto hit = physics().raycast({0, 0, 0}, {10, 0, 0});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 2.5f, 1e-3f);
  EXPECT_FALSE(physics().raycast({0, 0, 0}, {0, 0, 0}));
}

TEST_F(RaycastTest, non_finite_ray_is_refused_with_a_warning) {
  LogCapture log;
  EXPECT_FALSE(physics().raycast({NAN, 0, 0}, {1, 0, 0}));
  EXPECT_FALSE(physics().raycast({0, 0, 0}, {1, INFINITY, 0}));
  EXPECT_EQ(log.count(LogKind::Warning), 2);
}

// The layer rule is written through the static call and read back through the instance, which
// shows that both use one state. Masking out layer 8 then makes Far the first hit.
TEST_F(RaycastTest, static_shorthands_reach_the_same_world) {
  Physics::ignoreLayerCollision(world, 2, 2);
  EXPECT_FALSE(physics().layersCollide(2, 2));
  auto hit = Physics::raycast(world, {0, 0, 0}, {1, 0, 0}, 10, ~(1u << 8));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, &farBox);
  EXPECT_EQ(Physics::overlapSphere(world, {3, 0, 0}, 0.1f).size(), 1u);
}

TEST_F(RaycastTest, a_ray_value_casts_like_origin_and_direction) {
  auto hit = physics().raycast(Ray{{0, 0, 0}, {1, 0, 0}}, 10, ~(1u << 8));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, &farBox);
}

// No step runs between the deactivation and the ray, so the shape has to leave the queries at
// once.
TEST_F(RaycastTest, deactivated_objects_are_not_hit) {
  nearBox.setActive(false);
  auto hit = physics().raycast({0, 0, 0}, {1, 0, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, &farBox);
}

TEST_F(PhysicsTest, ray_hits_a_body_and_names_it) {
  Rigidbody& rb = ball("Ball", {0, 0, 5}, 0.5f);
  steps(1);
  auto hit = physics().raycast({0, 0, 0}, Vec3::forward());
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->rigidbody, &rb);
  EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
}

// Expected surfaces follow from half size times scale: 0.5 * 4 = 2 for the box, 0.5 * 3 = 1.5 for
// the sphere, and half of the pill's scaled height of 4.
TEST_F(PhysicsTest, object_scale_sizes_every_shape) {
  SceneObject& wide = box("Wide", {0, 0, 0});
  wide.transform().setLocalScale({4, 1, 1});
  // Wide is scaled after its collider was added and so needs a refresh; the orb and the pill get
  // their scale first.
  wide.getComponent<BoxCollider>()->refresh();
  SceneObject& orb = world.createObject("Orb");
  orb.transform().setPosition({0, 10, 0});
  orb.transform().setLocalScale({1, 3, 1});
  orb.addComponent<SphereCollider>();
  SceneObject& pill = world.createObject("Pill");
  pill.transform().setPosition({0, 0, 10});
  pill.transform().setLocalScale({1, 2, 1});
  pill.addComponent<CapsuleCollider>();  // radius 0.5, height 2 along y: 4 tall when scaled
  auto wideHit = physics().raycast({-10, 0, 0}, Vec3::right());
  ASSERT_TRUE(wideHit);
  EXPECT_NEAR(wideHit->point.x, -2, 1e-3f);
  auto orbHit = physics().raycast({-10, 10, 0}, Vec3::right());
  ASSERT_TRUE(orbHit);
  EXPECT_NEAR(orbHit->point.x, -1.5f, 1e-3f) << "largest scale axis sizes the sphere";
  auto pillHit = physics().raycast({0, 10, 10}, Vec3::down());
  ASSERT_TRUE(pillHit);
  EXPECT_NEAR(pillHit->point.y, 2, 1e-3f);
}

// The step after the move carries the new position to the shape: 8 - 0.5 = 7.5. A shape left
// behind would answer 4.5.
TEST_F(PhysicsTest, moving_a_static_collider_moves_its_shape) {
  SceneObject& door = box("Door", {0, 0, 5});
  steps(1);
  door.transform().setPosition({0, 0, 8});
  steps(1);
  auto hit = physics().raycast({0, 0, 0}, Vec3::forward());
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 7.5f, 1e-3f);
}

TEST_F(PhysicsTest, sync_transforms_brings_a_teleported_body_to_queries_before_the_step) {
  Rigidbody& rb = ball("Ball", {0, 0, 5}, 0.5f);
  steps(1);
  rb.transform().setPosition({0, 0, 9});
  // Takes the place of a step here: without it, the written position would not yet be promised to
  // queries.
  physics().syncTransforms();
  auto hit = physics().raycast({0, 0, 0}, Vec3::forward());
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 8.5f, 1e-3f);
}

// Sorts the names so that comparisons don't depend on the order of the results. An object appears
// once per collider found.
std::vector<std::string> names(std::vector<Collider*> colliders) {
  std::vector<std::string> out;
  for (Collider* c : colliders) out.push_back(c->object().name());
  std::sort(out.begin(), out.end());
  return out;
}

TEST_F(PhysicsTest, overlap_sphere_finds_touching_shapes_of_every_kind_by_mask) {
  box("Box", {2, 0, 0});                      // face at x 1.5
  SceneObject& orb = world.createObject("Orb");
  orb.transform().setPosition({0, 2.2f, 0});  // surface at 1.7
  orb.addComponent<SphereCollider>();
  SceneObject& pill = world.createObject("Pill");
  pill.transform().setPosition({0, 0, -3});   // lying along x; surface at z -2.5
  pill.addComponent<CapsuleCollider>().setDirection(0);
  box("Zone", {-2, 0, 0}, {1, 1, 1}, true).setLayer(4);
  Rigidbody& rb = ball("Ball", {0, 0, 2.2f}, 0.5f);
  (void)rb;
  box("Beyond", {0, 0, 30});
  steps(1);
  EXPECT_EQ(names(physics().overlapSphere({0, 0, 0}, 1.4f)), std::vector<std::string>{});
  EXPECT_EQ(names(physics().overlapSphere({0, 0, 0}, 1.8f)), (std::vector<std::string>{"Ball", "Box", "Orb", "Zone"}));
  EXPECT_EQ(names(physics().overlapSphere({0, 0, 0}, 2.6f)),
            (std::vector<std::string>{"Ball", "Box", "Orb", "Pill", "Zone"}));
  EXPECT_EQ(names(physics().overlapSphere({0, 0, 0}, 2.6f, ~(1u << 4))),
            (std::vector<std::string>{"Ball", "Box", "Orb", "Pill"}));
  EXPECT_EQ(names(physics().overlapSphere({0, 0, 0}, 2.6f, kAllLayers, QueryTriggers::Ignore)),
            (std::vector<std::string>{"Ball", "Box", "Orb", "Pill"}));
}

// The sphere's centre is 1.5 - 0.866 = 0.634 from the corner, between the two radii. Comparing
// bounding boxes alone would wrongly report the 0.6 sphere too.
TEST_F(PhysicsTest, overlap_sphere_tests_the_box_corner_exactly) {
  box("Box", {0, 0, 0});  // corner at (0.5, 0.5, 0.5), 0.866 from the centre
  Vec3 diagonal = Vec3{1, 1, 1}.normalized();
  EXPECT_EQ(physics().overlapSphere(diagonal * 1.5f, 0.6f).size(), 0u);
  EXPECT_EQ(physics().overlapSphere(diagonal * 1.5f, 0.66f).size(), 1u);
}

// The second argument holds half extents: 1.5 plus or minus 1.1 spans x 0.4 to 2.6, past the faces
// at 0.5 and 2.5. Turned by 45 degrees, 0.75 reaches 0.75 * 1.414 = 1.06 and touches both;
// unturned it touches neither.
TEST_F(PhysicsTest, overlap_box_finds_what_it_touches) {
  box("A", {0, 0, 0});
  box("B", {3, 0, 0});
  ball("C", {0, 0, 3}, 0.5f);
  steps(1);
  EXPECT_EQ(names(physics().overlapBox({1.5f, 0, 0}, {1.1f, 0.5f, 0.5f})), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(names(physics().overlapBox({0, 0, 1.5f}, {0.2f, 0.2f, 1.2f})), (std::vector<std::string>{"A", "C"}));
  // Turned 45 degrees the box reaches further along x.
  EXPECT_EQ(names(physics().overlapBox({1.5f, 0, 0}, {0.75f, 0.2f, 0.75f}, Quat::euler(0, 45, 0))),
            (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(names(physics().overlapBox({1.5f, 0, 0}, {0.75f, 0.2f, 0.75f})), std::vector<std::string>{});
}

TEST_F(PhysicsTest, mesh_plane_holds_a_body_and_answers_rays) {
  SceneObject& level = world.createObject("Level");
  level.addComponent<MeshCollider>().primitive = "plane";
  level.getComponent<MeshCollider>()->refresh();
  Rigidbody& rb = ball("Ball", {1, 1, 1}, 0.25f, true);
  // 1.6 seconds, enough for the ball to drop 0.75 and settle with its centre one radius above the
  // plane.
  steps(80);
  EXPECT_NEAR(rb.transform().position().y, 0.25f, 0.03f);
  auto hit = physics().raycast({-3, 5, 2}, Vec3::down());
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, &level);
  EXPECT_NEAR(hit->point.y, 0, 1e-4f);
  EXPECT_GT(hit->normal.y, 0.99f);
  EXPECT_FALSE(physics().raycast({6, 5, 0}, Vec3::down())) << "the plane is 10 x 10";
}

TEST_F(PhysicsTest, mesh_from_code_triangles_is_scaled_and_queried) {
  SceneObject& ramp = world.createObject("Ramp");
  ramp.transform().setLocalScale({2, 2, 2});
  auto& mesh = ramp.addComponent<MeshCollider>();
  // This index order makes the cross product of the edges point to +y, towards the rays from
  // above. Scaled by 2, the triangle covers x + z up to 2, so (1.5, 0.2) is inside though the
  // unscaled one ends at x 1.
  mesh.setMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 2, 1});
  ASSERT_TRUE(mesh.isInWorld());
  EXPECT_TRUE(physics().raycast({1.5f, 1, 0.2f}, Vec3::down())) << "inside the scaled triangle";
  EXPECT_FALSE(physics().raycast({2.5f, 1, 0.2f}, Vec3::down()));
  // The first sphere hangs 0.1 above the triangle and reaches it with radius 0.15. The second is
  // 0.3 above its plane and beyond the slanted edge, since 1 + 1.5 exceeds 2.
  EXPECT_EQ(physics().overlapSphere({1.9f, 0.1f, 0.05f}, 0.15f).size(), 1u);
  EXPECT_EQ(physics().overlapSphere({1.0f, 0.3f, 1.5f}, 0.15f).size(), 0u);
}

}  // namespace
