/*
 * Covers the whole life of a navigation mesh: collecting geometry in a NavInput, baking it with
 * chosen settings, asking the result for paths, nearest points and raycasts, and caching it. The
 * query tests share one baked plaza with a pillar, while the bake tests each build their own small
 * input. Baking reports failure through a null mesh and an error text, so the tests check the mesh
 * before they query it. Many expected positions are an edge of the geometry moved by the agent
 * radius, about half a metre, with a tolerance for the cell size.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/nav/NavMesh.h"

namespace hantu {
namespace {

// A 20 x 20 ground slab with a 4 x 4 pillar in the middle.
NavInput plazaWithPillar() {
  NavInput in;
  // addBox takes the centre and half sizes, so this slab spans -10 to 10 with its top at y = 0.
  in.addBox({0, -0.5f, 0}, {10, 0.5f, 10}, {}, NavArea::Walkable);
  in.addBox({0, 1.5f, 0}, {2, 1.5f, 2}, {}, NavArea::Obstacle);
  return in;
}

// Holds one mesh for the whole suite, so baking happens once and not per test. The tests only
// query it; one that changed it would affect those that run later.
class NavMeshTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    NavBakeResult r = NavMesh::bake(plazaWithPillar(), NavBakeSettings{});
    ASSERT_TRUE(r.mesh) << r.error;
    mesh_ = r.mesh;
  }
  // Lets go of the mesh when the suite ends instead of at program exit.
  static void TearDownTestSuite() { mesh_.reset(); }
  static std::shared_ptr<NavMesh> mesh_;
};
std::shared_ptr<NavMesh> NavMeshTest::mesh_;

TEST_F(NavMeshTest, path_across_the_pillar_goes_around_it) {
  NavPath path = mesh_->findPath({-6, 0, 0}, {6, 0, 0});
  ASSERT_EQ(path.status, NavPathStatus::Complete);
  // Start, end and at least one turn; a straight path through the pillar would have two.
  ASSERT_GE(path.corners.size(), 3u);
  EXPECT_NEAR(path.corners.front().x, -6, 0.05f);
  EXPECT_NEAR(path.corners.back().x, 6, 0.05f);
  // Every corner keeps clear of the pillar plus the agent radius.
  for (const Vec3& c : path.corners)
    EXPECT_TRUE(std::abs(c.x) >= 2.4f || std::abs(c.z) >= 2.4f) << c.x << ", " << c.z;
  // The straight line is 12 m. Around corners at about (2.5, 2.5) it is 4.3 + 5 + 4.3, or 13.6 m.
  EXPECT_GT(path.length(), 12.5f);
  EXPECT_LT(path.length(), 16.0f);
}

TEST_F(NavMeshTest, pillar_footprint_and_top_are_not_walkable) {
  // The top of the pillar would be an island if obstacles were walkable.
  EXPECT_FALSE(mesh_->nearestPoint({0, 3, 0}, {0.5f, 0.5f, 0.5f}));
  auto near = mesh_->nearestPoint({0, 0, 0}, {4, 2, 4});
  ASSERT_TRUE(near);
  // The larger of the two distances must pass 2.4, which means the point lies outside a square
  // around the pillar.
  EXPECT_GE(std::max(std::abs(near->position.x), std::abs(near->position.z)), 2.4f);
  EXPECT_NEAR(near->position.y, 0, 0.25f);
}

TEST_F(NavMeshTest, nearest_point_lies_inside_the_search_box) {
  // Big polygons whose bounds touch the box do not count unless their nearest point is in it.
  EXPECT_FALSE(mesh_->nearestPoint({0, 0, 0}, {0.5f, 1, 0.5f}));
  // The box reaches z = 3 but only x = 2 to either side, so the one strip of mesh inside it is the
  // one beyond the pillar's +z face.
  auto p = mesh_->nearestPoint({0, 0, 1}, {2, 1, 2});
  ASSERT_TRUE(p);
  // Pillar half size plus the agent radius, rounded out to whole cells.
  EXPECT_GE(p->position.z, 2.4f);
  EXPECT_LE(p->position.z, 3.0f);
}

TEST(NavMeshBake, floors_at_whole_heights_come_out_where_they_are) {
  // -0.73 puts the bottom of the geometry at an uneven height. Floor heights must not shift with
  // wherever the lowest point happens to be.
  for (float lowest : {-1.0f, -0.73f, 0.0f}) {
    NavInput in;
    // The top is at y = 0.001 for each value: the half height makes up for the lowered centre. The
    // extra 0.001 also keeps the box from being flat when lowest is 0.
    in.addBox({0, lowest / 2, 0}, {10, -lowest / 2 + 0.001f, 10}, {}, NavArea::Walkable);
    in.addBox({6, 0.5f, 6}, {2, 0.5f, 2}, {}, NavArea::Walkable);  // a platform 1 m up
    NavBakeResult r = NavMesh::bake(in, NavBakeSettings{});
    ASSERT_TRUE(r.mesh) << r.error;
    EXPECT_NEAR(r.mesh->nearestPoint({-5, 0.3f, -5})->position.y, 0, 0.01f) << lowest;
    EXPECT_NEAR(r.mesh->nearestPoint({6, 1.3f, 6})->position.y, 1, 0.01f) << lowest;
  }
}

TEST_F(NavMeshTest, ground_is_kept_away_from_the_outer_edge_by_the_agent_radius) {
  // The point is on the slab but in the strip along its edge that the agent radius removes, so the
  // answer has to move inward.
  auto near = mesh_->nearestPoint({9.9f, 0, 0}, {2, 2, 2});
  ASSERT_TRUE(near);
  EXPECT_LT(near->position.x, 9.6f);
  EXPECT_GT(near->position.x, 9.0f);
}

struct EndpointCase {
  const char* name;
  Vec3 from, to;
  NavPathStatus status;
};

// Inherits the shared mesh. As a suite of its own it runs the set-up again, so it does not depend
// on the mesh of the plain NavMeshTest suite.
class NavMeshEndpoints : public NavMeshTest, public ::testing::WithParamInterface<EndpointCase> {};

TEST_P(NavMeshEndpoints, report_why_no_path_was_found) {
  const EndpointCase& c = GetParam();
  NavPath path = mesh_->findPath(c.from, c.to);
  EXPECT_EQ(path.status, c.status);
  // The status and the corner list must agree: a path that was not found has no corners at all.
  EXPECT_EQ(path.found(), !path.corners.empty());
}

const EndpointCase kEndpoints[] = {
    {"both_on_the_mesh", {-6, 0, -6}, {6, 0, 6}, NavPathStatus::Complete},
    {"start_far_off_the_map", {50, 0, 0}, {6, 0, 6}, NavPathStatus::NoStart},
    {"end_far_off_the_map", {-6, 0, -6}, {0, 0, 60}, NavPathStatus::NoEnd},
    {"start_high_above", {-6, 30, -6}, {6, 0, 6}, NavPathStatus::NoStart},
    {"not_finite", {NAN, 0, 0}, {6, 0, 6}, NavPathStatus::NoStart},
};
INSTANTIATE_TEST_SUITE_P(Cases, NavMeshEndpoints, ::testing::ValuesIn(kEndpoints),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavMeshTest, raycast_stops_at_the_pillar_and_passes_beside_it) {
  auto blocked = mesh_->raycast({-6, 0, 0}, {6, 0, 0});
  ASSERT_TRUE(blocked);
  EXPECT_TRUE(blocked->hit);
  EXPECT_NEAR(blocked->position.x, -2.5f, 0.35f);
  // The normal points back toward the start of the ray, which travels along +x.
  EXPECT_LT(blocked->normal.x, -0.9f);
  // The fraction is the part of the 12 m ray that was covered: a hit at x = -2.5 gives 3.5 / 12,
  // about 0.29.
  EXPECT_NEAR(blocked->fraction, (blocked->position.x + 6) / 12, 0.01f);

  auto clear = mesh_->raycast({-6, 0, 5}, {6, 0, 5});
  ASSERT_TRUE(clear);
  EXPECT_FALSE(clear->hit);
  EXPECT_FLOAT_EQ(clear->fraction, 1.0f);

  // A start off the mesh gives no result at all, which callers must tell apart from a result whose
  // hit is false.
  EXPECT_FALSE(mesh_->raycast({40, 0, 0}, {6, 0, 5}));
}

TEST(NavMeshBake, unreachable_island_gives_a_partial_path_to_the_nearest_point) {
  NavInput in;
  in.addBox({0, -0.5f, 0}, {5, 0.5f, 5}, {}, NavArea::Walkable);
  // This slab begins at x = 9 and the first ends at x = 5, so 4 m of nothing lie between them.
  in.addBox({12, -0.5f, 0}, {3, 0.5f, 3}, {}, NavArea::Walkable);
  NavBakeResult r = NavMesh::bake(in, NavBakeSettings{});
  ASSERT_TRUE(r.mesh) << r.error;
  NavPath path = r.mesh->findPath({-3, 0, 0}, {12, 0, 0});
  ASSERT_EQ(path.status, NavPathStatus::Partial);
  EXPECT_NEAR(path.corners.back().x, 4.5f, 0.35f);
}

TEST(NavMeshBake, a_steep_ramp_is_not_walkable_but_a_gentle_one_is) {
  for (float degrees : {30.0f, 60.0f}) {
    NavInput in;
    const float rise = std::tan(degrees * 3.14159265f / 180) * 10;
    const Vec3 v[] = {{0, 0, 0}, {0, 0, 10}, {10, rise, 10}, {10, rise, 0}};
    // Both triangles are wound so that the cross product of their edges points upward.
    const int tris[] = {0, 1, 2, 0, 2, 3};
    ASSERT_TRUE(in.addTriangles(v, tris, NavArea::Walkable));
    NavBakeResult r = NavMesh::bake(in, NavBakeSettings{});
    // The ramp is the only geometry, so when it is too steep nothing is left to walk on and there
    // is no mesh.
    EXPECT_EQ(r.mesh != nullptr, degrees < 45) << degrees << ": " << r.error;
  }
}

TEST(NavMeshBake, bad_input_is_refused) {
  NavInput in;
  // Three vertices, so 0 to 2 are the valid indexes and 3 is the first one past the end.
  const Vec3 v[] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
  const int outOfRange[] = {0, 1, 3};
  const int notTriples[] = {0, 1};
  const int negative[] = {0, -1, 2};
  EXPECT_FALSE(in.addTriangles(v, outOfRange, NavArea::Walkable));
  EXPECT_FALSE(in.addTriangles(v, notTriples, NavArea::Walkable));
  EXPECT_FALSE(in.addTriangles(v, negative, NavArea::Walkable));
  const Vec3 nan[] = {{0, 0, 0}, {0, NAN, 1}, {1, 0, 0}};
  const int ok[] = {0, 1, 2};
  EXPECT_FALSE(in.addTriangles(nan, ok, NavArea::Walkable));
  // A refused call must add nothing, not even the triangles or vertices read before the bad one.
  EXPECT_TRUE(in.empty());
  EXPECT_FALSE(NavMesh::bake(in, NavBakeSettings{}).mesh);
}

TEST(NavMeshBake, bad_settings_are_refused_with_a_reason) {
  NavBakeSettings s;
  s.cellSize = 0;
  NavBakeResult r = NavMesh::bake(plazaWithPillar(), s);
  EXPECT_FALSE(r.mesh);
  EXPECT_NE(r.error.find("cell size"), std::string::npos);
  // Starts again from the defaults, so that each bad value is the only reason for a refusal.
  s = NavBakeSettings{};
  // NaN compares false with every number, so a test for being too large or too small alone would
  // let it through.
  s.agentMaxSlope = NAN;
  EXPECT_TRUE(s.problem());
  s = NavBakeSettings{};
  s.detailSampleDistance = 0;  // Recast's detail pass runs away without samples
  EXPECT_TRUE(s.problem());
  s = NavBakeSettings{};
  s.tileSize = 8;
  EXPECT_TRUE(s.problem());
}

TEST(NavMeshBake, only_obstacles_is_nothing_walkable) {
  NavInput in;
  in.addBox({0, 1, 0}, {3, 1, 3}, {}, NavArea::Obstacle);
  NavBakeResult r = NavMesh::bake(in, NavBakeSettings{});
  EXPECT_FALSE(r.mesh);
  EXPECT_EQ(r.error, "nothing is walkable");
}

TEST(NavMeshBake, a_large_map_is_split_into_connected_tiles) {
  NavInput in;
  // The two sizes are half sizes as well: the quad spans -40 to 40, which is why the path below
  // can run from -38 to 38.
  in.addQuad({0, 0, 0}, {40, 40}, {}, NavArea::Walkable);
  NavBakeResult r = NavMesh::bake(in, NavBakeSettings{});
  ASSERT_TRUE(r.mesh) << r.error;
  EXPECT_GT(r.mesh->tileCount(), 1);
  NavPath path = r.mesh->findPath({-38, 0, -38}, {38, 0, 38});
  ASSERT_EQ(path.status, NavPathStatus::Complete);
  // The length of the straight diagonal, about 107.5 m, so crossing from tile to tile must not
  // bend the path noticeably.
  EXPECT_NEAR(path.length(), std::sqrt(2.0f) * 76, 0.5f);
}

TEST(NavMeshBake, a_turned_obstacle_carves_its_own_footprint) {
  NavInput in;
  in.addBox({0, -0.5f, 0}, {10, 0.5f, 10}, {}, NavArea::Walkable);
  in.addBox({0, 1, 0}, {3, 1, 0.5f}, Quat::euler(0, 45, 0), NavArea::Obstacle);
  NavBakeResult r = NavMesh::bake(in, NavBakeSettings{});
  ASSERT_TRUE(r.mesh) << r.error;
  // The wall runs along (1, 0, -1). On it: carved; beside it, inside its bounding box: open.
  const Vec3 probe{0.2f, 1, 0.2f};
  // Both probes are 2.1 m from the centre. Along the wall that is within its half length of 3;
  // across it, it is far beyond the half thickness of 0.5. The probe is small so that ground
  // farther off cannot answer.
  EXPECT_FALSE(r.mesh->nearestPoint({1.5f, 0, -1.5f}, probe));
  EXPECT_TRUE(r.mesh->nearestPoint({1.5f, 0, 1.5f}, probe));
  EXPECT_TRUE(r.mesh->raycast({-4, 0, -4}, {4, 0, 4})->hit);
  // Runs along the wall's own line but ends about 4.5 m from the centre, past the wall's end and
  // the radius around it.
  EXPECT_FALSE(r.mesh->raycast({-5, 0, 5}, {-3.2f, 0, 3.2f})->hit);
}

TEST(NavMeshBake, agents_walk_under_an_obstacle_that_floats_high_enough) {
  for (float bottom : {0.5f, 2.6f}) {
    NavInput in;
    in.addBox({0, -0.5f, 0}, {10, 0.5f, 10}, {}, NavArea::Walkable);
    // The obstacle spans the full depth of the ground, so the agent can only pass underneath. Its
    // underside is at the height called bottom.
    in.addBox({0, bottom + 0.5f, 0}, {2, 0.5f, 10}, {}, NavArea::Obstacle);
    NavBakeResult r = NavMesh::bake(in, NavBakeSettings{});
    ASSERT_TRUE(r.mesh) << r.error;
    NavPath path = r.mesh->findPath({-6, 0, 0}, {6, 0, 0});
    EXPECT_EQ(path.status, bottom > 2 ? NavPathStatus::Complete : NavPathStatus::Partial) << bottom;
  }
}

TEST(NavMeshBake, a_walkable_block_has_a_walkable_roof_and_no_floor_inside) {
  NavInput in;
  in.addBox({0, -0.5f, 0}, {10, 0.5f, 10}, {}, NavArea::Walkable);
  // Stands on the ground and reaches up to y = 4, so the slab's surface continues beneath it.
  in.addBox({0, 2, 0}, {3, 2, 3}, {}, NavArea::Walkable);
  NavBakeResult r = NavMesh::bake(in, NavBakeSettings{});
  ASSERT_TRUE(r.mesh) << r.error;
  const Vec3 probe{0.3f, 0.5f, 0.3f};
  // Ground covered by the block must not count as floor, although both boxes are marked walkable.
  EXPECT_FALSE(r.mesh->nearestPoint({0, 0, 0}, probe));
  auto roof = r.mesh->nearestPoint({0, 4, 0}, probe);
  ASSERT_TRUE(roof);
  EXPECT_NEAR(roof->position.y, 4, 0.25f);
  // The roof is an island: a path onto it from the ground ends beside the block.
  EXPECT_EQ(r.mesh->findPath({-8, 0, 0}, {0, 4, 0}).status, NavPathStatus::Partial);
}

struct BakeCase {
  const char* name;
  NavPartition partition;
  bool filterLedges;
};

class BakeOptions : public ::testing::TestWithParam<BakeCase> {};

// Every way of baking gives a mesh that paths around obstacles and keeps off the brink of a
// raised platform.
TEST_P(BakeOptions, path_around_the_pillar_and_clear_of_the_platform_edge) {
  NavBakeSettings s;
  s.partition = GetParam().partition;
  s.filterLedges = GetParam().filterLedges;
  NavInput in = plazaWithPillar();
  in.addBox({7, 0.5f, 0}, {2, 0.5f, 2}, {}, NavArea::Walkable);  // 1 m up: a drop, not a step
  NavBakeResult r = NavMesh::bake(in, s);
  ASSERT_TRUE(r.mesh) << r.error;
  // The goal lies between the pillar, which ends at x = 2, and the platform, which starts at x =
  // 5.
  NavPath path = r.mesh->findPath({-6, 0, 0}, {4, 0, 0});
  ASSERT_EQ(path.status, NavPathStatus::Complete);
  for (const Vec3& c : path.corners) EXPECT_TRUE(std::abs(c.x) >= 2.4f || std::abs(c.z) >= 2.4f);
  // The box covers heights from 0.9 to 1.5, so the ground at 0 cannot be returned in place of the
  // platform.
  auto top = r.mesh->nearestPoint({8.9f, 1.2f, 0}, {1, 0.3f, 1});
  ASSERT_TRUE(top);
  // The radius, give or take the cell the outline may be simplified by; as at walls.
  EXPECT_LE(top->position.x, 9 - 0.35f);
  EXPECT_NEAR(top->position.y, 1, 0.01f);
}

const BakeCase kBakes[] = {
    {"layers", NavPartition::Layers, false},
    {"layers_and_ledges", NavPartition::Layers, true},
    {"watershed", NavPartition::Watershed, false},
    {"monotone", NavPartition::Monotone, false},
};
INSTANTIATE_TEST_SUITE_P(Cases, BakeOptions, ::testing::ValuesIn(kBakes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NavMeshCacheTest, same_geometry_and_settings_bake_once) {
  // Earlier tests may have baked the same plaza through the cache, which would make the first call
  // below a hit.
  NavMeshCache::clear();
  const uint64_t before = NavMeshCache::bakeCount();
  NavBakeResult a = NavMeshCache::bake(plazaWithPillar(), NavBakeSettings{});
  // A separate input with equal contents, so the match must come from what it holds and not from
  // the object's identity.
  NavBakeResult b = NavMeshCache::bake(plazaWithPillar(), NavBakeSettings{});
  EXPECT_EQ(a.mesh, b.mesh);
  EXPECT_EQ(NavMeshCache::bakeCount(), before + 1);
  NavBakeSettings other;
  // The geometry is unchanged; a different setting alone must lead to a new mesh.
  other.agentRadius = 0.3f;
  NavBakeResult c = NavMeshCache::bake(plazaWithPillar(), other);
  EXPECT_NE(c.mesh, a.mesh);
  NavInput moved = plazaWithPillar();
  moved.addBox({6, 0.5f, 6}, {0.5f, 0.5f, 0.5f}, {}, NavArea::Obstacle);
  NavBakeResult d = NavMeshCache::bake(moved, NavBakeSettings{});
  EXPECT_NE(d.mesh, a.mesh);
  // Three bakes for four requests: the first, the other radius and the extra obstacle. The second
  // request was served from the cache.
  EXPECT_EQ(NavMeshCache::bakeCount(), before + 3);
}

}  // namespace
}  // namespace hantu
