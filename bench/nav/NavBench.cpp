// Navigation costs on one core: baking the game-sized map, path queries, and a crowd chasing a
// moving target (through the whole frame: components set destinations, the subsystem moves
// the agents and writes their transforms). Frame medians are reported as counters.
#include <benchmark/benchmark.h>

#include <DetourCrowd.h>
#include <Recast.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavigationWorld.h"

using namespace hantu;

namespace {

// Times nav mesh baking, path queries and chasing crowds, with bare Recast and Detour runs beside
// the project's own code. Maps, query pairs and start points come from fixed seeds, so compared
// runs get the same input. The path and crowd-only runs share one mesh baked on first use, while
// the whole-frame run builds a world from the same boxes. Chases run 600 frames untimed, then
// report a median over single frames.
constexpr float kFrame = 1.0f / 60.0f;

// A 32-bit linear congruential generator; the unsigned state wraps on overflow, so a seed repeats
// its sequence on every run.
struct Rng {
  uint32_t s = 12345;
  float next() {
    s = s * 1664525u + 1013904223u;
    // Drops the 8 low bits, the least random in such a generator; the 24 left fit a float exactly,
    // and the scale 2^-24 keeps the result below 1.
    return (s >> 8) * (1.0f / 16777216.0f);
  }
  float range(float a, float b) { return a + (b - a) * next(); }
};

struct Box {
  Vec3 center, size;
};

// A square ground `side` metres across with `count` box obstacles spread over it.
std::vector<Box> obstacles(float side, int count, uint32_t seed) {
  Rng r{seed};
  std::vector<Box> out;
  // Rounds up so that the grid has room for count: 12 boxes give 4 per row and fill three rows,
  // leaving the fourth strip of ground empty.
  const int perRow = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
  const float cell = side / perRow;
  for (int i = 0; i < count; ++i) {
    // The shift is at most a fifth of a cell, so boxes keep to their own cells: 16 boxes on 100 m
    // have 25 m cells, a shift up to 5 m and half sizes up to 4.5 m, which leaves at least 6 m
    // between neighbours.
    const float cx = -side / 2 + cell * (i % perRow + 0.5f) + r.range(-0.2f, 0.2f) * cell;
    const float cz = -side / 2 + cell * (i / perRow + 0.5f) + r.range(-0.2f, 0.2f) * cell;
    const Vec3 size{r.range(3, 9), r.range(2, 5), r.range(3, 9)};
    out.push_back({{cx, size.y / 2, cz}, size});
  }
  return out;
}

// The ground is a plane (as a plane mesh collider gives), the obstacles solid boxes.
NavInput mapInput(float side, const std::vector<Box>& boxes) {
  NavInput in;
  in.addQuad({0, 0, 0}, {side / 2, side / 2}, {}, NavArea::Walkable);
  for (const Box& b : boxes) in.addBox(b.center, b.size * 0.5f, {}, NavArea::Obstacle);
  return in;
}

const std::vector<Box>& chaseObstacles() {
  static const std::vector<Box> boxes = obstacles(100, 16, 7);
  return boxes;
}

// Bakes on the first call and hands out the same mesh afterwards; callers fetch it before their
// timed loops, which keeps the bake out of their figures.
std::shared_ptr<NavMesh> chaseMesh() {
  static std::shared_ptr<NavMesh> mesh = NavMesh::bake(mapInput(100, chaseObstacles()), NavBakeSettings{}).mesh;
  return mesh;
}

// Takes a copy because nth_element reorders it. An even count gives the upper middle value: for
// 300 samples, index 150, the 151st smallest.
double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// Baking ------------------------------------------------------------------------------------

// The stand-in for the game map: 160 x 160 m with a dozen obstacles, at the default 0.3 m cells.
void BM_BakeGameMap(benchmark::State& state) {
  const NavInput input = mapInput(160, obstacles(160, 12, 3));
  int polys = 0, tiles = 0;
  for (auto _ : state) {
    NavBakeResult r = NavMesh::bake(input, NavBakeSettings{});
    if (!r.mesh) state.SkipWithError(r.error.c_str());
    polys = r.mesh->polygonCount();
    tiles = r.mesh->tileCount();
    benchmark::DoNotOptimize(r.mesh);
  }
  state.counters["polygons"] = polys;
  state.counters["tiles"] = tiles;
}
BENCHMARK(BM_BakeGameMap)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5);

// The textbook single-mesh Recast pipeline on the same triangles (watershed regions, ledge
// filter, detail every 6 cells), for reference.
void BM_BakeGameMapBareRecast(benchmark::State& state) {
  const NavInput input = mapInput(160, obstacles(160, 12, 3));
  const std::vector<float>& v = input.vertices();
  const std::vector<int>& idx = input.indices();
  const int nv = static_cast<int>(v.size() / 3), nt = static_cast<int>(idx.size() / 3);
  int polys = 0;
  for (auto _ : state) {
    rcContext ctx(false);
    rcConfig cfg{};
    cfg.cs = 0.3f;
    cfg.ch = 0.2f;
    cfg.walkableSlopeAngle = 45;
    // Height and climb count in cells of ch, radius and edge length in cells of cs: 10 x 0.2 is 2
    // m of headroom, 2 x 0.2 a 0.4 m step, 2 x 0.3 a 0.6 m radius and 40 x 0.3 a 12 m edge. A new
    // cell size needs new values here.
    cfg.walkableHeight = 10;
    cfg.walkableClimb = 2;
    cfg.walkableRadius = 2;
    cfg.maxEdgeLen = 40;
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 64;
    cfg.mergeRegionArea = 400;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = 1.8f;
    cfg.detailSampleMaxError = 0.2f;
    rcCalcBounds(v.data(), nv, cfg.bmin, cfg.bmax);
    cfg.bmax[1] += 2;
    // Only x and z count here, so the raised top changes nothing: 160 / 0.3 + 0.5, cut to a whole
    // number, is 533 cells a side.
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Must start at zero, Recast's null area, since the marking below writes only the triangles
    // flat enough to walk on.
    std::vector<unsigned char> areas(static_cast<size_t>(nt), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, v.data(), nv, idx.data(), nt, areas.data());
    rcHeightfield* hf = rcAllocHeightfield();
    rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
    rcRasterizeTriangles(&ctx, v.data(), nv, idx.data(), areas.data(), nt, *hf, cfg.walkableClimb);
    // Has to run before the ledge filter, or it could make spans walkable again that the ledge
    // filter had rejected.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf);
    rcFreeHeightField(hf);
    // Eroding before the regions are built keeps the polygons about 0.6 m off walls and edges;
    // rcBuildRegions then needs the distance field built on the eroded area.
    rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf);
    rcBuildDistanceField(&ctx, *chf);
    rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
    rcContourSet* cset = rcAllocContourSet();
    rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset);
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh);
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh);
    polys = pmesh->npolys;
    // Freed only now because the detail mesh above still samples heights from the compact field.
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
  }
  state.counters["polygons"] = polys;
}
BENCHMARK(BM_BakeGameMapBareRecast)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5);

// Path queries ------------------------------------------------------------------------------

std::vector<std::pair<Vec3, Vec3>> queryPairs(const NavMesh& mesh, int n) {
  Rng r{99};
  std::vector<std::pair<Vec3, Vec3>> out;
  // Pairs with an end too far from the mesh are drawn again, so the loop ends only if the mesh
  // covers part of the 96 m square.
  while (static_cast<int>(out.size()) < n) {
    Vec3 a{r.range(-48, 48), 0, r.range(-48, 48)}, b{r.range(-48, 48), 0, r.range(-48, 48)};
    auto pa = mesh.nearestPoint(a), pb = mesh.nearestPoint(b);
    if (pa && pb) out.push_back({pa->position, pb->position});
  }
  return out;
}

// Our query: snap both ends, plan, straighten, into a reused result.
void BM_PathQuery(benchmark::State& state) {
  auto mesh = chaseMesh();
  const auto pairs = queryPairs(*mesh, 1000);
  NavPath path;
  size_t i = 0;
  double corners = 0;
  for (auto _ : state) {
    // 20,000 iterations walk the 1,000 pairs 20 times, so each pair weighs the same in the corner
    // average.
    const auto& [a, b] = pairs[i++ % pairs.size()];
    mesh->findPath(a, b, NavMesh::kDefaultExtents, path);
    corners += static_cast<double>(path.corners.size());
  }
  state.counters["corners"] = corners / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PathQuery)->Unit(benchmark::kMicrosecond)->Iterations(20000)->Repetitions(5);

// The same pairs straight through Detour, for reference.
void BM_PathQueryBareDetour(benchmark::State& state) {
  auto mesh = chaseMesh();
  const auto pairs = queryPairs(*mesh, 1000);
  dtNavMeshQuery& q = mesh->query();
  const float ext[3] = {2, 4, 2};
  dtPolyRef polys[512];
  float straight[256 * 3];
  size_t i = 0;
  for (auto _ : state) {
    const auto& [a, b] = pairs[i++ % pairs.size()];
    dtPolyRef sa = 0, sb = 0;
    float pa[3], pb[3];
    q.findNearestPoly(&a.x, ext, &mesh->filter(), &sa, pa);
    q.findNearestPoly(&b.x, ext, &mesh->filter(), &sb, pb);
    int n = 0, ns = 0;
    q.findPath(sa, sb, pa, pb, &mesh->filter(), polys, &n, 512);
    q.findStraightPath(pa, pb, polys, n, straight, nullptr, nullptr, &ns, 256);
    benchmark::DoNotOptimize(ns);
  }
}
BENCHMARK(BM_PathQueryBareDetour)->Unit(benchmark::kMicrosecond)->Iterations(20000)->Repetitions(5);

// Crowds ------------------------------------------------------------------------------------

Vec3 targetAt(int frame) {
  // Around the map centre at about 3 m/s.
  const float t = frame * kFrame * 0.15f;
  // A radius of 20 m at 0.15 rad/s is 3 m/s. A frame turns the target by 0.0025 rad, so the 600
  // warm-up frames take it 1.5 rad, about a quarter of the circle.
  return {20 * std::cos(t), 0, 20 * std::sin(t)};
}

// Draws again until n points snap to the mesh. With the fixed seed, a smaller crowd starts at the
// first points of a larger one on the same mesh.
std::vector<Vec3> startPoints(const NavMesh& mesh, int n) {
  Rng r{5};
  std::vector<Vec3> out;
  while (static_cast<int>(out.size()) < n)
    if (auto p = mesh.nearestPoint({r.range(-48, 48), 0, r.range(-48, 48)})) out.push_back(p->position);
  return out;
}

// What the kid does every frame while it chases: destination = the player's position.
class Chaser : public Component {
 public:
  // Neither pointer is owned; both must be set before the first world step, because update() uses
  // them directly.
  NavAgent* agent = nullptr;
  Transform* target = nullptr;
  void update() override {
    if (agent->isOnNavMesh()) agent->setDestination(target->position());
  }
};
HANTU_COMPONENT(Chaser) {}

// Warm-up frames let the crowd gather around the target first: the dense case is the dear one.
constexpr int kWarmup = 600;

void BM_ChaseFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  World world;
  NavigationWorld& nav = NavigationWorld::of(world);
  SceneObject& ground = world.createObject("Ground");
  ground.transform().setPosition({0, -0.5f, 0});
  NavGeometry& g = ground.addComponent<NavGeometry>();
  g.size = {100, 1, 100};
  for (const Box& b : chaseObstacles()) {
    SceneObject& o = world.createObject("Block");
    o.transform().setPosition(b.center);
    NavGeometry& og = o.addComponent<NavGeometry>();
    og.size = b.size;
    og.walkable = false;
  }
  SceneObject& player = world.createObject("Player");
  player.transform().setPosition(targetAt(0));
  // Asked for once the ground and blocks exist, since the start points below are snapped to this
  // mesh.
  if (!nav.mesh()) {
    state.SkipWithError("no mesh");
    return;
  }
  for (const Vec3& p : startPoints(*nav.mesh(), n)) {
    SceneObject& kid = world.createObject("Kid");
    kid.transform().setPosition(p);
    NavAgent& a = kid.addComponent<NavAgent>();
    Chaser& c = kid.addComponent<Chaser>();
    c.agent = &a;
    c.target = &player.transform();
  }
  int frame = 0;
  for (; frame < kWarmup; ++frame) {
    player.transform().setPosition(targetAt(frame));
    world.step(kFrame);
  }
  std::vector<double> times;
  // Read after the warm-up, so that plans made while the crowd gathered stay out of
  // plans_per_frame.
  const uint64_t plans = nav.crowd()->planCount();
  for (auto _ : state) {
    player.transform().setPosition(targetAt(frame++));
    auto t0 = Clock::now();
    world.step(kFrame);
    times.push_back(msSince(t0));
  }
  state.counters["frame_median_ms"] = median(times);
  state.counters["plans_per_frame"] =
      static_cast<double>(nav.crowd()->planCount() - plans) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ChaseFrame)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(300)->Repetitions(3);

// The crowd alone, without components or transforms.
void BM_ChaseCrowdOnly(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  NavCrowd crowd(chaseMesh());
  std::vector<NavCrowd::AgentId> ids;
  for (const Vec3& p : startPoints(*chaseMesh(), n)) {
    ids.push_back(crowd.add({}));
    crowd.place(ids.back(), p);
  }
  int frame = 0;
  // Gives each agent the new destination before the update. This loop is timed too, as the
  // whole-frame run times the Chaser updates inside world.step.
  auto stepOnce = [&] {
    const Vec3 t = targetAt(frame++);
    for (auto id : ids) crowd.setDestination(id, t);
    crowd.update(kFrame);
  };
  for (int i = 0; i < kWarmup; ++i) stepOnce();
  std::vector<double> times;
  for (auto _ : state) {
    auto t0 = Clock::now();
    stepOnce();
    times.push_back(msSince(t0));
  }
  state.counters["frame_median_ms"] = median(times);
}
BENCHMARK(BM_ChaseCrowdOnly)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(300)->Repetitions(3);

// Detour's own crowd on the same chase with its default (high-quality) avoidance, for
// reference.
void BM_ChaseDetourCrowdReference(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto mesh = chaseMesh();
  dtCrowd* crowd = dtAllocCrowd();
  // Room for exactly n agents of radius up to 0.5 m. The cast is there because init takes a
  // non-const mesh; the crowd keeps the pointer, so the mesh must outlive it.
  crowd->init(n, 0.5f, const_cast<dtNavMesh*>(&mesh->detour()));
  // Changes a copy and writes it back to slot 0, the one the agents use, since their zeroed
  // parameters leave the avoidance type at 0.
  dtObstacleAvoidanceParams params = *crowd->getObstacleAvoidanceParams(0);
  params.adaptiveDivs = 7;
  params.adaptiveRings = 3;
  params.adaptiveDepth = 3;
  crowd->setObstacleAvoidanceParams(0, &params);
  dtCrowdAgentParams ap{};
  ap.radius = 0.5f;
  ap.height = 2;
  ap.maxAcceleration = 8;
  ap.maxSpeed = 3.5f;
  ap.collisionQueryRange = ap.radius * 12;
  ap.pathOptimizationRange = ap.radius * 30;
  ap.separationWeight = 2;
  ap.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                   DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  // addAgent takes the first free slot, so in a new crowd the agents get indices 0 to n - 1, which
  // the loop in stepOnce relies on.
  for (const Vec3& p : startPoints(*mesh, n)) crowd->addAgent(&p.x, &ap);
  const float ext[3] = {2, 4, 2};
  int frame = 0;
  auto stepOnce = [&] {
    const Vec3 t = targetAt(frame++);
    dtPolyRef ref = 0;
    float near[3];
    crowd->getNavMeshQuery()->findNearestPoly(&t.x, ext, crowd->getFilter(0), &ref, near);
    for (int i = 0; i < n; ++i) crowd->requestMoveTarget(i, ref, near);
    crowd->update(kFrame, nullptr);
  };
  for (int i = 0; i < kWarmup; ++i) stepOnce();
  std::vector<double> times;
  for (auto _ : state) {
    auto t0 = Clock::now();
    stepOnce();
    times.push_back(msSince(t0));
  }
  state.counters["frame_median_ms"] = median(times);
  dtFreeCrowd(crowd);
}
BENCHMARK(BM_ChaseDetourCrowdReference)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(300)->Repetitions(3);

}  // namespace
