/*
 * Bakes triangles and solid volumes into a tiled Detour mesh with Recast, then answers
 * nearest-point, path and raycast queries on it. NavInput gathers the shapes; NavMesh::bake checks
 * the settings, classifies triangles by slope, cuts the map into tiles and takes those through
 * cells, regions, contours and polygons to packed Detour data, which it adds to one mesh. A failed
 * step leaves its reason in the result's error and no mesh. The queries snap their start through
 * nearestPoint and share one dtNavMeshQuery with its search nodes, so calls on the same mesh must
 * not overlap.
 */
#include "platform/nav/NavMesh.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <RecastAlloc.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

namespace hantu {
namespace {

// Search nodes of the query. A path search that runs out of them ends at the best polygon found so
// far, which findPath then reports as Partial.
constexpr int kQueryNodes = 4096;
// Sizes of buffers on the stack in findPath and raycast. A route through more polygons than this
// keeps its beginning and so ends short of the goal.
constexpr int kMaxPathPolys = 512;
constexpr int kMaxStraightCorners = 256;
// The default dtQueryFilter accepts a polygon if at least one flag bit is set, so a polygon left
// at 0 is invisible to the queries.
constexpr uint16_t kWalkFlag = 1;

// Recast frees and allocates the same large buffers for every tile; handing freed blocks back
// for the next tile saves the page faults of fresh memory. Installed for one bake only.
class BakeMemory {
 public:
  // Recast's allocation hooks are plain functions without a user pointer, so active_ tells them
  // which pool to use. That permits one pool at a time, used from one thread, since nothing here
  // locks.
  BakeMemory() {
    active_ = this;
    rcAllocSetCustom(&BakeMemory::allocate, &BakeMemory::release);
  }
  // Puts Recast's default allocator back, then frees the shelved blocks. A block still in use is
  // not in free_, so whatever Recast allocated during the bake must be released before this runs.
  ~BakeMemory() {
    rcAllocSetCustom(nullptr, nullptr);
    active_ = nullptr;
    for (auto& [size, blocks] : free_)
      for (void* b : blocks) std::free(b);
  }
  BakeMemory(const BakeMemory&) = delete;
  BakeMemory& operator=(const BakeMemory&) = delete;

 private:
  // Room in front of the returned memory for the block's size. It is as wide as the strictest
  // basic alignment, so the pointer handed out stays as well aligned as malloc's own.
  static constexpr size_t kHeader = alignof(std::max_align_t);

  // Reuse needs an exact match in size, which pays off because the tiles of a bake share one width
  // and height in cells. A failed malloc is passed on to Recast as null.
  static void* allocate(size_t size, rcAllocHint) {
    std::vector<void*>& blocks = active_->free_[size];
    void* block;
    if (!blocks.empty()) {
      block = blocks.back();
      blocks.pop_back();
    } else {
      block = std::malloc(size + kHeader);
      if (!block) return nullptr;
      *static_cast<size_t*>(block) = size;
    }
    return static_cast<char*>(block) + kHeader;
  }
  // Reads the size back from the header and shelves the block under it; memory goes back to the
  // system in the destructor.
  static void release(void* p) {
    if (!p) return;
    void* block = static_cast<char*>(p) - kHeader;
    active_->free_[*static_cast<size_t*>(block)].push_back(block);
  }

  static inline BakeMemory* active_ = nullptr;
  std::unordered_map<size_t, std::vector<void*>> free_;
};

// Recast's allocations, freed on every path out of a tile bake.
struct TileScratch {
  rcHeightfield* solid = nullptr;
  rcCompactHeightfield* compact = nullptr;
  rcContourSet* contours = nullptr;
  rcPolyMesh* polys = nullptr;
  rcPolyMeshDetail* detail = nullptr;
  ~TileScratch() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(compact);
    rcFreeContourSet(contours);
    rcFreePolyMesh(polys);
    rcFreePolyMeshDetail(detail);
  }
};

// A baked tile on its way to the mesh: its column and row in the grid and Detour's packed bytes.
// Null data means nothing walkable came out. The struct frees nothing itself; the bytes belong to
// whoever holds the tile until addTile takes them over.
struct TileData {
  int x = 0, y = 0;
  unsigned char* data = nullptr;
  int size = 0;
  int polygons = 0;
};

// FNV-1a over raw bytes. The state h carries on from call to call, so a key depends on the order
// of the calls as well as on their data.
void fnv(uint64_t& h, const void* bytes, size_t n) {
  auto* p = static_cast<const unsigned char*>(bytes);
  for (size_t i = 0; i < n; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
}

// Recast and Detour take points as three floats in a row, so this relies on x, y and z lying next
// to each other in Vec3.
const float* raw(const Vec3& v) { return &v.x; }

}  // namespace

// Settings ---------------------------------------------------------------------------------

std::optional<std::string> NavBakeSettings::problem() const {
  // NaN fails isfinite, so it is refused here; a bare range comparison with NaN is false and would
  // let it through. bake divides by the cell sizes later and counts on this check.
  auto positive = [](float v) { return std::isfinite(v) && v > 0; };
  if (!positive(cellSize)) return "cell size must be a positive number";
  if (!positive(cellHeight)) return "cell height must be a positive number";
  if (!std::isfinite(agentRadius) || agentRadius < 0) return "agent radius must be zero or more";
  if (!positive(agentHeight)) return "agent height must be a positive number";
  if (!std::isfinite(agentMaxClimb) || agentMaxClimb < 0) return "agent climb must be zero or more";
  if (!std::isfinite(agentMaxSlope) || agentMaxSlope < 0 || agentMaxSlope >= 90)
    return "agent slope must lie in [0, 90) degrees";
  if (regionMinSize < 0 || regionMergeSize < 0) return "region sizes must be zero or more";
  if (!std::isfinite(edgeMaxLength) || edgeMaxLength < 0) return "edge length must be zero or more";
  if (!std::isfinite(edgeMaxError) || edgeMaxError < 0) return "edge error must be zero or more";
  if (vertsPerPoly < 3 || vertsPerPoly > DT_VERTS_PER_POLYGON) return "vertices per polygon must lie in [3, 6]";
  if (!std::isfinite(detailSampleDistance) || !std::isfinite(detailSampleMaxError))
    return "detail settings must be finite";
  if (tileSize < 16 || tileSize > 1024) return "tile size must lie in [16, 1024] cells";
  // Finer sampling than a cell is pointless, and none at all sends Recast's detail pass astray.
  if (detailSampleDistance < 1) return "detail sample distance must be at least one cell";
  return std::nullopt;
}

// Input ------------------------------------------------------------------------------------

bool NavInput::addTriangles(std::span<const Vec3> vertices, std::span<const int> indices, NavArea area) {
  // The checks come before the first append, so a refused call leaves the input as it was.
  if (indices.size() % 3 != 0) return false;
  for (const Vec3& v : vertices)
    if (!v.isFinite()) return false;
  for (int i : indices)
    if (i < 0 || static_cast<size_t>(i) >= vertices.size()) return false;
  // The caller's indices start at 0 and are shifted past the vertices already stored: with 8
  // present, index 2 becomes 10. areas_ gets one entry per triangle and must stay in step with
  // indices_.
  const int base = static_cast<int>(vertices_.size() / 3);
  for (const Vec3& v : vertices) vertices_.insert(vertices_.end(), {v.x, v.y, v.z});
  for (int i : indices) indices_.push_back(base + i);
  areas_.insert(areas_.end(), indices.size() / 3, area);
  return true;
}

void NavInput::addBox(Vec3 c, Vec3 h, Quat r, NavArea area) {
  Vec3 v[8];
  for (int i = 0; i < 8; ++i) {
    Vec3 local{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
    v[i] = c + r * local;
  }
  addBoxCorners(v, area);
}

bool NavInput::addBoxCorners(const Vec3 (&v)[8], NavArea area) {
  // Wound so that the cross product of the first two edges points out of the box.
  static const int kFaces[] = {
      2, 6, 7, 2, 7, 3,  // +y
      0, 1, 5, 0, 5, 4,  // -y
      1, 3, 7, 1, 7, 5,  // +x
      0, 4, 6, 0, 6, 2,  // -x
      4, 5, 7, 4, 7, 6,  // +z
      0, 2, 3, 0, 3, 1,  // -z
  };
  if (!addTriangles(v, kFaces, area)) return false;
  // The faces alone form a hollow shell, and a floor inside a tall box could keep enough clearance
  // to stay walkable. The volume is what carves it out.
  if (area == NavArea::Obstacle) return addVolume(v, false);
  // A walkable box keeps its top; only an upright one has an inside that can be told apart
  // from the top by height alone.
  for (int i = 0; i < 8; ++i)
    if (std::abs(v[i].y - v[i & 2].y) > 1e-3f) return true;
  return addVolume(v, true);
}

bool NavInput::addObstacleVolume(std::span<const Vec3> points) { return addVolume(points, false); }

bool NavInput::addVolume(std::span<const Vec3> points, bool keepTop) {
  if (points.size() < 3) return false;
  for (const Vec3& p : points)
    if (!p.isFinite()) return false;
  // Convex hull over x and z (monotone chain), counter-clockwise.
  std::vector<Vec3> pts(points.begin(), points.end());
  // Sorting by x, then z, lets the two sweeps below build the lower and upper chains. A turn of
  // zero also drops the middle point, which removes collinear points and the duplicates that arise
  // when a box's top and bottom corners share x and z.
  std::sort(pts.begin(), pts.end(), [](Vec3 a, Vec3 b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
  auto turn = [](Vec3 o, Vec3 a, Vec3 b) { return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x); };
  std::vector<Vec3> hull(pts.size() * 2);
  size_t k = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && turn(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  // The way back starts at the last point but one, and lower keeps it from popping the finished
  // first chain.
  for (size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && turn(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  if (k < 4) return false;  // the hull closes on its first point; fewer than three corners is flat
  NavVolume vol;
  // The volume is a vertical prism: the hull's outline between the lowest and highest point. A
  // tilted box therefore carves its whole shadow over its full height range.
  vol.keepTop = keepTop;
  vol.bottom = vol.top = points[0].y;
  for (const Vec3& p : points) {
    vol.bottom = std::min(vol.bottom, p.y);
    vol.top = std::max(vol.top, p.y);
  }
  // The last hull point repeats the first and is left out: a square arrives with k = 5 and stores
  // 4 corners. Recast reads three floats per corner but takes the height range separately.
  for (size_t i = 0; i + 1 < k; ++i) vol.footprint.insert(vol.footprint.end(), {hull[i].x, vol.bottom, hull[i].z});
  volumes_.push_back(std::move(vol));
  return true;
}

// Wound so that an unrotated quad faces +y. The slope test needs an upward normal, so a quad
// turned upside down is not walkable.
void NavInput::addQuad(Vec3 c, Vec2 h, Quat r, NavArea area) {
  Vec3 v[4] = {c + r * Vec3{-h.x, 0, -h.y}, c + r * Vec3{h.x, 0, -h.y}, c + r * Vec3{h.x, 0, h.y},
               c + r * Vec3{-h.x, 0, h.y}};
  static const int kTris[] = {0, 3, 2, 0, 2, 1};
  addTriangles(v, kTris, area);
}

// Hashes the exact bytes in the order they were added, so the same shapes gathered in another
// order give another hash.
uint64_t NavInput::hash() const {
  uint64_t h = 1469598103934665603ull;
  size_t n = vertices_.size();
  fnv(h, &n, sizeof n);
  fnv(h, vertices_.data(), vertices_.size() * sizeof(float));
  fnv(h, indices_.data(), indices_.size() * sizeof(int));
  fnv(h, areas_.data(), areas_.size() * sizeof(NavArea));
  for (const NavVolume& v : volumes_) {
    fnv(h, v.footprint.data(), v.footprint.size() * sizeof(float));
    fnv(h, &v.bottom, sizeof v.bottom);
    fnv(h, &v.top, sizeof v.top);
    fnv(h, &v.keepTop, sizeof v.keepTop);
  }
  return h;
}

// Identifies a bake by its geometry and settings. A new setting that changes the mesh has to join
// one of these arrays, or bakes that differ would share a key. Separate arrays of floats and ints
// keep struct padding out of the hash.
uint64_t navBakeKey(const NavInput& input, const NavBakeSettings& s) {
  uint64_t h = input.hash();
  const float reals[] = {s.cellSize,      s.cellHeight,   s.agentRadius,          s.agentHeight,
                         s.agentMaxClimb, s.agentMaxSlope, s.edgeMaxLength,       s.edgeMaxError,
                         s.detailSampleDistance, s.detailSampleMaxError};
  const int ints[] = {s.regionMinSize, s.regionMergeSize, s.vertsPerPoly, s.tileSize, static_cast<int>(s.partition),
                      s.filterLedges ? 1 : 0};
  fnv(h, reals, sizeof reals);
  fnv(h, ints, sizeof ints);
  return h;
}

// Sums the straight pieces in three dimensions; a path with fewer than two corners has length 0.
float NavPath::length() const {
  float sum = 0;
  for (size_t i = 1; i < corners.size(); ++i) sum += distance(corners[i - 1], corners[i]);
  return sum;
}

// Baking -----------------------------------------------------------------------------------

NavMesh::NavMesh() : filter_(std::make_unique<dtQueryFilter>()) {}

// The query points into the mesh, so it goes first. Either may still be null when a bake gives up
// halfway. The mesh frees its tiles' bytes too, since they are added with DT_TILE_FREE_DATA.
NavMesh::~NavMesh() {
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
}

namespace {

// The tile's box widened by the border Recast needs, and the triangles that reach into it.
rcConfig tileConfig(const rcConfig& base, const float* tileMin, const float* tileMax) {
  // Widens x and z but not the height. With a border of 5 cells of 0.3 the tile sees 1.5 further
  // on each side, so erosion and regions near its edge take the neighbouring ground into account.
  rcConfig cfg = base;
  cfg.bmin[0] = tileMin[0] - cfg.borderSize * cfg.cs;
  cfg.bmin[1] = tileMin[1];
  cfg.bmin[2] = tileMin[2] - cfg.borderSize * cfg.cs;
  cfg.bmax[0] = tileMax[0] + cfg.borderSize * cfg.cs;
  cfg.bmax[1] = tileMax[1];
  cfg.bmax[2] = tileMax[2] + cfg.borderSize * cfg.cs;
  return cfg;
}

// Keeps triangles whose ground bounds overlap or touch the widened box. A long diagonal triangle
// may pass without entering the tile, which costs time but changes nothing. tris and triAreas stay
// parallel; the caller lends them so their memory is reused from tile to tile.
void gatherTriangles(const rcConfig& cfg, const NavInput& input, const std::vector<unsigned char>& areas,
                     const std::vector<float>& triBounds, std::vector<int>& tris, std::vector<unsigned char>& triAreas) {
  tris.clear();
  triAreas.clear();
  const std::vector<int>& idx = input.indices();
  for (size_t t = 0; t < areas.size(); ++t) {
    const float* b = &triBounds[t * 4];  // min x, min z, max x, max z
    if (b[2] < cfg.bmin[0] || b[0] > cfg.bmax[0] || b[3] < cfg.bmin[2] || b[1] > cfg.bmax[2]) continue;
    tris.insert(tris.end(), {idx[t * 3], idx[t * 3 + 1], idx[t * 3 + 2]});
    triAreas.push_back(areas[t]);
  }
}

// The walkable cells of the tile: rasterised, filtered, with the solids carved out and the
// agents' radius eroded. Returns false with `error` set.
bool buildWalkableCells(rcContext& ctx, const rcConfig& cfg, const NavInput& input, const std::vector<int>& tris,
                        const std::vector<unsigned char>& triAreas, const NavBakeSettings& s, TileScratch& k,
                        std::string& error) {
  k.solid = rcAllocHeightfield();
  if (!k.solid || !rcCreateHeightfield(&ctx, *k.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    error = "out of memory for the height field";
    return false;
  }
  const std::vector<float>& verts = input.vertices();
  if (!rcRasterizeTriangles(&ctx, verts.data(), static_cast<int>(verts.size() / 3), tris.data(), triAreas.data(),
                            static_cast<int>(triAreas.size()), *k.solid, cfg.walkableClimb)) {
    error = "rasterising the geometry failed";
    return false;
  }
  // This filter can make spans walkable again, such as a low kerb within climbing height of the
  // floor. It runs first so that the ledge and clearance filters can still reject what it
  // restored.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *k.solid);
  if (s.filterLedges) rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *k.solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *k.solid);

  k.compact = rcAllocCompactHeightfield();
  if (!k.compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *k.solid, *k.compact)) {
    error = "building the compact height field failed";
    return false;
  }
  // The compact field replaces the solid one, and freeing it now lets its blocks serve the next
  // tile. The pointer must be cleared, or TileScratch would free it a second time.
  rcFreeHeightField(k.solid);
  k.solid = nullptr;
  // Before erosion, so that agents keep their radius away from the carved holes too.
  for (const NavVolume& v : input.volumes()) {
    // Floors just under a solid's bottom are covered by it too; a walkable solid's top (and
    // anything a step below it) stays.
    const float top = v.keepTop ? v.top - s.agentMaxClimb - s.cellHeight : v.top;
    // For a walkable box from 0 to 3 with climb 0.4 and cell height 0.2, the carved range is -0.4
    // to 2.4. A slab only 0.1 thick gives a top of -0.5, below the range's start at -0.4, so there
    // is nothing to carve.
    if (top <= v.bottom - s.agentMaxClimb) continue;
    rcMarkConvexPolyArea(&ctx, v.footprint.data(), static_cast<int>(v.footprint.size() / 3),
                         v.bottom - s.agentMaxClimb, top, RC_NULL_AREA, *k.compact);
  }
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *k.compact)) {
    error = "eroding the walkable area failed";
    return false;
  }
  return true;
}

// Watershed reads the distance field, so that has to be built first, and a failure there skips the
// regions. The other two partitions work without it. A value outside the enum counts as failure.
bool buildRegions(rcContext& ctx, const rcConfig& cfg, NavPartition partition, rcCompactHeightfield& compact) {
  switch (partition) {
    case NavPartition::Watershed:
      return rcBuildDistanceField(&ctx, compact) &&
             rcBuildRegions(&ctx, compact, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
    case NavPartition::Monotone:
      return rcBuildRegionsMonotone(&ctx, compact, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
    case NavPartition::Layers:
      return rcBuildLayerRegions(&ctx, compact, cfg.borderSize, cfg.minRegionArea);
  }
  return false;
}

// Regions, contours, polygons and their height detail. Returns false with `error` set; a tile
// that comes out without polygons succeeds with `k.polys` empty or unset.
bool buildPolygons(rcContext& ctx, const rcConfig& cfg, const NavBakeSettings& s, TileScratch& k, std::string& error) {
  if (!buildRegions(ctx, cfg, s.partition, *k.compact)) {
    error = "building regions failed";
    return false;
  }
  k.contours = rcAllocContourSet();
  if (!k.contours || !rcBuildContours(&ctx, *k.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *k.contours)) {
    error = "building contours failed";
    return false;
  }
  // No contours means no polygons; k.polys stays null here, and bakeTile checks for that before
  // packing.
  if (k.contours->nconts == 0) return true;
  k.polys = rcAllocPolyMesh();
  if (!k.polys || !rcBuildPolyMesh(&ctx, *k.contours, cfg.maxVertsPerPoly, *k.polys)) {
    error = "building polygons failed";
    return false;
  }
  // The detail pass samples heights from the compact field, so that must live until here.
  k.detail = rcAllocPolyMeshDetail();
  if (!k.detail || !rcBuildPolyMeshDetail(&ctx, *k.polys, *k.compact, cfg.detailSampleDist,
                                          cfg.detailSampleMaxError, *k.detail)) {
    error = "building the height detail failed";
    return false;
  }
  return true;
}

// The tile's polygons packed as Detour tile data into `out`.
bool packTile(const rcConfig& cfg, const NavBakeSettings& s, TileScratch& k, TileData& out, std::string& error) {
  // Vertex indices are 16 bits wide and 0xffff is reserved as the mark for no vertex.
  if (k.polys->nverts >= 0xffff) {
    error = "a tile has too many vertices; use a smaller tile size";
    return false;
  }
  // The flags decide what the query filter lets through, so they have to be set before packing
  // copies them into the tile.
  for (int i = 0; i < k.polys->npolys; ++i)
    k.polys->flags[i] = k.polys->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

  // Zeroing also switches off the parts not filled in below, such as off-mesh connections.
  dtNavMeshCreateParams p;
  std::memset(&p, 0, sizeof p);
  p.verts = k.polys->verts;
  p.vertCount = k.polys->nverts;
  p.polys = k.polys->polys;
  p.polyAreas = k.polys->areas;
  p.polyFlags = k.polys->flags;
  p.polyCount = k.polys->npolys;
  p.nvp = k.polys->nvp;
  p.detailMeshes = k.detail->meshes;
  p.detailVerts = k.detail->verts;
  p.detailVertsCount = k.detail->nverts;
  p.detailTris = k.detail->tris;
  p.detailTriCount = k.detail->ntris;
  // These three are in metres, unlike the counts of cells in cfg.
  p.walkableHeight = s.agentHeight;
  p.walkableRadius = s.agentRadius;
  p.walkableClimb = s.agentMaxClimb;
  // Column and row must agree with the origin and tile size given to the mesh in bake, because
  // Detour finds neighbouring tiles by these coordinates.
  p.tileX = out.x;
  p.tileY = out.y;
  p.tileLayer = 0;
  // The polygon mesh's bounds no longer include the border, which Recast strips while building
  // contours; cfg.bmin and cfg.bmax still do.
  rcVcopy(p.bmin, k.polys->bmin);
  rcVcopy(p.bmax, k.polys->bmax);
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;
  if (!dtCreateNavMeshData(&p, &out.data, &out.size)) {
    error = "packing the tile for Detour failed";
    return false;
  }
  out.polygons = k.polys->npolys;
  return true;
}

// One tile's Recast pipeline. Returns false with `error` set when Recast fails; an empty tile
// (nothing walkable in it) succeeds with no data.
bool bakeTile(const rcConfig& base, const float* tileMin, const float* tileMax, const NavInput& input,
              const std::vector<unsigned char>& areas, const std::vector<float>& triBounds,
              const NavBakeSettings& s, TileData& out, std::vector<int>& tris,
              std::vector<unsigned char>& triAreas, std::string& error) {
  // There are three outcomes: false with an error, true with out.data null for an empty tile, and
  // true with data that the caller then owns. The scratch k releases Recast's buffers on each
  // return after it is created.
  const rcConfig cfg = tileConfig(base, tileMin, tileMax);
  gatherTriangles(cfg, input, areas, triBounds, tris, triAreas);
  if (tris.empty()) return true;
  rcContext ctx(false);
  TileScratch k;
  if (!buildWalkableCells(ctx, cfg, input, tris, triAreas, s, k, error)) return false;
  if (!buildPolygons(ctx, cfg, s, k, error)) return false;
  // This guards packTile, which reads k.polys and k.detail without checking them.
  if (!k.polys || k.contours->nconts == 0 || k.polys->npolys == 0) return true;
  return packTile(cfg, s, k, out, error);
}

// Per triangle: its area (walkable where the slope allows; obstacles never are) and its bounds
// on the ground (min x, min z, max x, max z).
void classifyTriangles(const NavInput& input, float maxSlope, std::vector<unsigned char>& areas,
                       std::vector<float>& triBounds) {
  // Runs once for the whole map, so the tiles share the slope test and the bounds instead of
  // repeating them.
  const std::vector<float>& verts = input.vertices();
  const int nverts = static_cast<int>(verts.size() / 3);
  const size_t ntris = input.triangleCount();
  areas.assign(ntris, RC_NULL_AREA);
  triBounds.assign(ntris * 4, 0.0f);
  const std::vector<int>& idx = input.indices();
  rcContext ctx(false);
  for (size_t t = 0; t < ntris; ++t) {
    // Recast only ever raises an entry to walkable, so an obstacle keeps RC_NULL_AREA from the
    // assign above. It is still rasterised later and takes up space as a solid surface.
    if (input.areas()[t] == NavArea::Walkable)
      rcMarkWalkableTriangles(&ctx, maxSlope, verts.data(), nverts, &idx[t * 3], 1, &areas[t]);
    float* b = &triBounds[t * 4];
    // Inverted bounds, so that the first vertex replaces all four values.
    b[0] = b[1] = FLT_MAX;
    b[2] = b[3] = -FLT_MAX;
    for (int k = 0; k < 3; ++k) {
      const float* v = &verts[static_cast<size_t>(idx[t * 3 + k]) * 3];
      b[0] = std::min(b[0], v[0]);
      b[1] = std::min(b[1], v[2]);
      b[2] = std::max(b[2], v[0]);
      b[3] = std::max(b[3], v[2]);
    }
  }
}

rcConfig recastConfig(const NavBakeSettings& s) {
  rcConfig cfg;
  std::memset(&cfg, 0, sizeof cfg);
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / s.cellSize);
  cfg.maxSimplificationError = s.edgeMaxError;
  // Region sizes are given as the side of a square, while Recast wants an area in cells: 8 becomes
  // 64.
  cfg.minRegionArea = s.regionMinSize * s.regionMinSize;
  cfg.mergeRegionArea = s.regionMergeSize * s.regionMergeSize;
  cfg.maxVertsPerPoly = s.vertsPerPoly;
  cfg.detailSampleDist = s.cellSize * s.detailSampleDistance;
  cfg.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;
  // The border must cover the erosion radius; the 3 extra cells leave a margin beyond it.
  cfg.borderSize = cfg.walkableRadius + 3;
  return cfg;
}

// How the map's bounds are cut into tiles.
struct TileGrid {
  int across = 0, down = 0;         // tiles along x and z
  float width = 0, depth = 0;       // one tile's size in metres
};

// As few tiles as the size limit allows, shrunk to cover the map tightly: every cell of a tile
// costs, walkable or not. Sets the tile's size in cells on `cfg`.
TileGrid tileGrid(const float* bmin, const float* bmax, int tileSizeLimit, rcConfig& cfg) {
  int gw = 0, gh = 0;
  rcCalcGridSize(bmin, bmax, cfg.cs, &gw, &gh);
  // With 300 cells and a limit of 256, (300 + 255) / 256 gives 2 tiles, and (300 + 1) / 2 makes
  // each 150 cells wide. A border of 5 then brings cfg.width to 160. Rounding up means the last
  // tile may reach past the map, but no cell is left out.
  TileGrid grid;
  grid.across = std::max(1, (gw + tileSizeLimit - 1) / tileSizeLimit);
  grid.down = std::max(1, (gh + tileSizeLimit - 1) / tileSizeLimit);
  const int sizeX = (gw + grid.across - 1) / grid.across, sizeZ = (gh + grid.down - 1) / grid.down;
  cfg.tileSize = std::max(sizeX, sizeZ);
  cfg.width = sizeX + cfg.borderSize * 2;
  cfg.height = sizeZ + cfg.borderSize * 2;
  grid.width = sizeX * cfg.cs;
  grid.depth = sizeZ * cfg.cs;
  return grid;
}

// For tiles the mesh has not taken over; once addTile succeeds, the bytes are no longer the list's
// to free.
void freeTiles(std::vector<TileData>& tiles) {
  for (TileData& t : tiles) dtFree(t.data);
  tiles.clear();
}

// Every tile of the grid that holds something walkable, and the most polygons in one of them.
// Returns false with `error` set (and nothing kept) when a tile fails.
bool bakeTiles(const rcConfig& cfg, const TileGrid& grid, const float* bmin, const float* bmax,
               const NavInput& input, const std::vector<unsigned char>& areas, const std::vector<float>& triBounds,
               const NavBakeSettings& s, std::vector<TileData>& tiles, int& maxPolys, std::string& error) {
  std::vector<int> tris;
  std::vector<unsigned char> triAreas;
  // Starts at 1 so that the bit count bake derives from it is defined even without tiles.
  maxPolys = 1;
  for (int y = 0; y < grid.down; ++y) {
    for (int x = 0; x < grid.across; ++x) {
      // Corners are computed from the map's origin rather than added up tile by tile, so rounding
      // errors do not pile up. The row y runs along z.
      const float tmin[3] = {bmin[0] + x * grid.width, bmin[1], bmin[2] + y * grid.depth};
      const float tmax[3] = {bmin[0] + (x + 1) * grid.width, bmax[1], bmin[2] + (y + 1) * grid.depth};
      TileData tile;
      tile.x = x;
      tile.y = y;
      if (!bakeTile(cfg, tmin, tmax, input, areas, triBounds, s, tile, tris, triAreas, error)) {
        freeTiles(tiles);
        return false;
      }
      if (tile.data) {
        maxPolys = std::max(maxPolys, tile.polygons);
        tiles.push_back(tile);
      }
    }
  }
  return true;
}

}  // namespace

// Returns either a mesh or an error text. The settings are checked first because the steps after
// that divide by them, and the cheap refusals come before the tiles are baked.
NavBakeResult NavMesh::bake(const NavInput& input, const NavBakeSettings& s) {
  NavBakeResult result;
  if (auto p = s.problem()) {
    result.error = *p;
    return result;
  }
  if (input.empty()) {
    result.error = "no geometry to bake";
    return result;
  }
  const std::vector<float>& verts = input.vertices();
  float bmin[3], bmax[3];
  rcCalcBounds(verts.data(), static_cast<int>(verts.size() / 3), bmin, bmax);
  std::vector<unsigned char> areas;
  std::vector<float> triBounds;
  classifyTriangles(input, s.agentMaxSlope, areas, triBounds);

  rcConfig cfg = recastConfig(s);
  // Room above the highest surface for the clearance test.
  bmax[1] += s.agentHeight;
  // Voxel tops round up to the next cell boundary, and a surface exactly on one reads a whole
  // cell high. Start the grid just above a boundary a cell below whole multiples of the cell
  // height, so floors at such heights (y = 0 above all) come out where they are.
  bmin[1] = std::floor(bmin[1] / s.cellHeight) * s.cellHeight - s.cellHeight + 0.01f * s.cellHeight;
  // With cell height 0.2 and the lowest ground at 0, the grid now starts at -0.198, and the
  // ground's voxel top lands at 0.002 instead of a cell too high. The tile count depends on x and
  // z alone.
  const TileGrid grid = tileGrid(bmin, bmax, s.tileSize, cfg);
  if (static_cast<long>(grid.across) * grid.down > (1 << 14)) {
    result.error = "the map needs too many tiles; use a larger tile size";
    return result;
  }

  // Must outlive the Recast buffers, which bakeTile has released by the time it returns. Packed
  // tiles come from Detour's own allocator, so they may outlive this pool.
  BakeMemory memory;
  std::vector<TileData> tiles;
  int maxPolys = 1;
  if (!bakeTiles(cfg, grid, bmin, bmax, input, areas, triBounds, s, tiles, maxPolys, result.error)) return result;
  if (tiles.empty()) {
    result.error = "nothing is walkable";
    return result;
  }

  // A 32-bit polygon reference holds tile, polygon and a salt, for which Detour demands at least
  // 10 bits; that leaves 22. Nine tiles round up to 16 and take 4 bits, 300 polygons round up to
  // 512 and take 9, 13 together.
  const unsigned tileBits = dtIlog2(dtNextPow2(static_cast<unsigned>(grid.across * grid.down)));
  const unsigned polyBits = dtIlog2(dtNextPow2(static_cast<unsigned>(maxPolys)));
  if (tileBits + polyBits > 22) {
    freeTiles(tiles);
    result.error = "the map has too many polygons for one mesh; raise the cell size";
    return result;
  }

  // From here on an early return drops the sole reference, and the destructor frees what was set
  // up so far.
  std::shared_ptr<NavMesh> mesh(new NavMesh());
  mesh->settings_ = s;
  mesh->mesh_ = dtAllocNavMesh();
  mesh->query_ = dtAllocNavMeshQuery();
  dtNavMeshParams params;
  std::memset(&params, 0, sizeof params);
  rcVcopy(params.orig, bmin);
  params.tileWidth = grid.width;
  params.tileHeight = grid.depth;
  params.maxTiles = 1 << tileBits;
  params.maxPolys = 1 << polyBits;
  if (!mesh->mesh_ || !mesh->query_ || dtStatusFailed(mesh->mesh_->init(&params))) {
    freeTiles(tiles);
    result.error = "setting up the Detour mesh failed";
    return result;
  }
  // Ownership moves over tile by tile. If tile i is refused, the ones before it belong to the mesh
  // and go with it, while i and those after it must be freed here.
  for (size_t i = 0; i < tiles.size(); ++i) {
    if (dtStatusFailed(mesh->mesh_->addTile(tiles[i].data, tiles[i].size, DT_TILE_FREE_DATA, 0, nullptr))) {
      for (size_t j = i; j < tiles.size(); ++j) dtFree(tiles[j].data);
      result.error = "adding a tile to the Detour mesh failed";
      return result;
    }
    mesh->polygonCount_ += tiles[i].polygons;
  }
  mesh->tileCount_ = static_cast<int>(tiles.size());
  if (dtStatusFailed(mesh->query_->init(mesh->mesh_, kQueryNodes))) {
    result.error = "setting up the mesh query failed";
    return result;
  }
  mesh->inputHash_ = navBakeKey(input, s);
  mesh->boundsMin_ = {bmin[0], bmin[1], bmin[2]};
  // Takes off the headroom added above for the clearance test, so the upper bound is that of the
  // geometry again.
  mesh->boundsMax_ = {bmax[0], bmax[1] - s.agentHeight, bmax[2]};
  result.mesh = std::move(mesh);
  return result;
}

// Queries ----------------------------------------------------------------------------------

std::optional<NavPoint> NavMesh::nearestPoint(Vec3 p, Vec3 extents) const {
  // Detour writes the snapped point straight into out through the address of x. The reference
  // stays 0 when no polygon is found, so it serves as the test for success.
  if (!p.isFinite() || !extents.isFinite()) return std::nullopt;
  dtPolyRef ref = 0;
  Vec3 out = p;
  query_->findNearestPoly(raw(p), raw(extents), filter_.get(), &ref, &out.x);
  if (!ref) return std::nullopt;
  // Detour takes any polygon whose bounds touch the box, so its answer may lie outside.
  const Vec3 d = out - p;
  const float slack = 1e-3f;
  if (std::abs(d.x) > extents.x + slack || std::abs(d.y) > extents.y + slack || std::abs(d.z) > extents.z + slack)
    return std::nullopt;
  return NavPoint{out, ref};
}

NavPath NavMesh::findPath(Vec3 from, Vec3 to, Vec3 extents) const {
  NavPath path;
  findPath(from, to, extents, path);
  return path;
}

// Corners are cleared first, so a failed search leaves an empty path even when the caller reuses
// an old one. The same extents apply to both ends.
void NavMesh::findPath(Vec3 from, Vec3 to, Vec3 extents, NavPath& out) const {
  out.corners.clear();
  auto start = nearestPoint(from, extents);
  if (!start) {
    out.status = NavPathStatus::NoStart;
    return;
  }
  auto end = nearestPoint(to, extents);
  if (!end) {
    out.status = NavPathStatus::NoEnd;
    return;
  }
  dtPolyRef polys[kMaxPathPolys];
  int n = 0;
  dtStatus st = query_->findPath(start->polygon, end->polygon, raw(start->position), raw(end->position),
                                 filter_.get(), polys, &n, kMaxPathPolys);
  if (dtStatusFailed(st) || n == 0) {
    out.status = NavPathStatus::NoEnd;
    return;
  }
  // When the goal cannot be reached, Detour's route ends at the polygon it found closest. The goal
  // then moves to the point of that polygon nearest the wanted end, so the straightened path stays
  // on the mesh.
  Vec3 goal = end->position;
  const bool reached = polys[n - 1] == end->polygon;
  if (!reached) query_->closestPointOnPoly(polys[n - 1], raw(end->position), &goal.x, nullptr);
  float straight[kMaxStraightCorners * 3];
  int ns = 0;
  query_->findStraightPath(raw(start->position), raw(goal), polys, n, straight, nullptr, nullptr, &ns,
                           kMaxStraightCorners);
  out.corners.reserve(static_cast<size_t>(ns));
  for (int i = 0; i < ns; ++i) out.corners.push_back({straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]});
  out.status = reached ? NavPathStatus::Complete : NavPathStatus::Partial;
}

// Only the start is snapped to the mesh; the target may lie off it, and the ray then stops at the
// edge it meets.
std::optional<NavRaycastHit> NavMesh::raycast(Vec3 from, Vec3 to, Vec3 extents) const {
  if (!to.isFinite()) return std::nullopt;
  auto start = nearestPoint(from, extents);
  if (!start) return std::nullopt;
  dtPolyRef visited[kMaxPathPolys];
  dtRaycastHit hit;
  std::memset(&hit, 0, sizeof hit);
  hit.path = visited;
  hit.maxPath = kMaxPathPolys;
  if (dtStatusFailed(query_->raycast(start->polygon, raw(start->position), raw(to), filter_.get(), 0, &hit)))
    return std::nullopt;
  NavRaycastHit r;
  const Vec3 s = start->position;
  // Detour leaves t at FLT_MAX when the ray arrives without meeting a wall. Otherwise t is the
  // fraction of the way: 0.25 on a ray of 8 stops after 2.
  if (hit.t == FLT_MAX) {
    r.position = to;
  } else {
    r.hit = true;
    r.fraction = hit.t;
    r.position = lerp(s, to, hit.t);
    r.normal = {hit.hitNormal[0], hit.hitNormal[1], hit.hitNormal[2]};
  }
  // The ray is cast over the ground plane; put the stopping point back on the surface.
  if (hit.pathCount > 0) {
    // The last polygon visited is the one under the stopping point. If Detour cannot give a height
    // there, the height on the straight line remains.
    float h = r.position.y;
    if (dtStatusSucceed(query_->getPolyHeight(visited[hit.pathCount - 1], raw(r.position), &h))) r.position.y = h;
  }
  return r;
}

}  // namespace hantu
