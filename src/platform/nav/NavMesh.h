#pragma once
// A baked navigation mesh and the queries on it. Baking turns a triangle soup (y up) into a
// tiled Detour mesh with Recast; everything after that is Detour.
//
//   NavInput input;
//   input.addBox({0, -0.5f, 0}, {10, 0.5f, 10}, {}, NavArea::Walkable);   // the ground
//   input.addBox({0, 1, 0}, {1, 1, 1}, {}, NavArea::Obstacle);            // carves a hole
//   NavBakeResult baked = NavMesh::bake(input, NavBakeSettings{});
//   NavPath path = baked.mesh->findPath(from, to);
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/math/Quat.h"
#include "platform/math/Vec.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace hantu {

// How walkable cells are grouped into regions before they become polygons. Watershed gives the
// best-shaped polygons and is the slowest; monotone is the fastest and gives long thin ones;
// layers sits between.
enum class NavPartition { Watershed, Monotone, Layers };

struct NavBakeSettings {
  float cellSize = 0.3f;        // metres across a voxel
  float cellHeight = 0.2f;      // metres up a voxel
  float agentRadius = 0.5f;     // walls and obstacles are kept this far away
  float agentHeight = 2.0f;     // clearance needed under overhangs
  float agentMaxClimb = 0.4f;   // steps up to this high are walked over
  float agentMaxSlope = 45.0f;  // degrees
  int regionMinSize = 8;        // cells per side; smaller islands are dropped
  int regionMergeSize = 20;     // cells per side; smaller regions merge into neighbours
  float edgeMaxLength = 12.0f;  // metres
  float edgeMaxError = 1.3f;    // cells
  int vertsPerPoly = 6;
  float detailSampleDistance = 6.0f;  // cells between height samples; at least 1
  float detailSampleMaxError = 1.0f;  // cell heights
  int tileSize = 256;  // largest tile side in cells; tiles shrink to cover the map evenly
  NavPartition partition = NavPartition::Layers;
  // Also drop the cells on the brink of every drop and on stepped slopes. Erosion already keeps
  // agents a radius away from drops, so this costs a tenth of the bake for little.
  bool filterLedges = false;

  // What is wrong with the numbers, or nothing.
  std::optional<std::string> problem() const;
};

enum class NavArea : uint8_t {
  Walkable,  // its surfaces are walked on where the slope allows
  Obstacle,  // never walked on; its surfaces block what they cover
};

// A solid that carves everything walkable inside it: a convex footprint over the ground plane
// between two heights. Surfaces alone leave the inside of a closed shape hollow, with a floor
// where its bottom face lies; volumes fill it.
struct NavVolume {
  std::vector<float> footprint;  // x, y, z per corner, convex, in order
  float bottom = 0, top = 0;
  bool keepTop = false;  // a walkable solid: its top stays walkable, only the inside is carved
};

// World-space triangles to bake, each with an area, and solid obstacle volumes.
class NavInput {
 public:
  // Three indices per triangle. Refuses (and adds nothing) when an index is out of range, the
  // index count is not a multiple of three or a vertex is not finite.
  bool addTriangles(std::span<const Vec3> vertices, std::span<const int> indices, NavArea area);
  // An oriented box; faces point outward. Boxes are solid: an obstacle box carves its whole
  // volume, an upright walkable box everything below its top.
  void addBox(Vec3 center, Vec3 halfExtents, Quat rotation, NavArea area);
  // The same from world corners; corner i is at local (+-x, +-y, +-z) with bit 0 for x, bit 1
  // for y and bit 2 for z set on the positive side. Refuses non-finite corners.
  bool addBoxCorners(const Vec3 (&corners)[8], NavArea area);
  // A rectangle facing +y of `rotation`, halfExtents.x by halfExtents.y.
  void addQuad(Vec3 center, Vec2 halfExtents, Quat rotation, NavArea area);
  // A solid obstacle around these points: their convex hull over the ground plane, between
  // their lowest and highest heights. Refuses non-finite points and fewer than three.
  bool addObstacleVolume(std::span<const Vec3> points);

  bool empty() const { return areas_.empty(); }
  size_t triangleCount() const { return areas_.size(); }
  const std::vector<float>& vertices() const { return vertices_; }  // x, y, z per vertex
  const std::vector<int>& indices() const { return indices_; }
  const std::vector<NavArea>& areas() const { return areas_; }
  const std::vector<NavVolume>& volumes() const { return volumes_; }
  // Changes whenever the triangles, their areas or the volumes change; equal inputs hash
  // alike.
  uint64_t hash() const;

 private:
  bool addVolume(std::span<const Vec3> points, bool keepTop);
  std::vector<float> vertices_;
  std::vector<int> indices_;
  std::vector<NavArea> areas_;
  std::vector<NavVolume> volumes_;
};

struct NavPoint {
  Vec3 position;
  uint32_t polygon = 0;
};

enum class NavPathStatus {
  Complete,  // reaches the destination (as snapped onto the mesh)
  Partial,   // the destination is unreachable; ends at the nearest reachable point
  NoStart,   // no mesh near the start
  NoEnd,     // no mesh near the destination
};

struct NavPath {
  NavPathStatus status = NavPathStatus::NoStart;
  std::vector<Vec3> corners;  // start first, end last; empty unless found()
  bool found() const { return status == NavPathStatus::Complete || status == NavPathStatus::Partial; }
  float length() const;
};

struct NavRaycastHit {
  bool hit = false;      // false: the whole segment stays on the mesh
  Vec3 position;         // where the ray stopped (the end when nothing was hit)
  Vec3 normal;           // of the wall hit; zero when nothing was hit
  float fraction = 1.0f; // of the way from start to end
};

class NavMesh;

struct NavBakeResult {
  std::shared_ptr<NavMesh> mesh;  // null on failure
  std::string error;              // why there is no mesh
};

class NavMesh {
 public:
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  static NavBakeResult bake(const NavInput& input, const NavBakeSettings& settings);

  static constexpr Vec3 kDefaultExtents{2, 4, 2};

  // The nearest point on the mesh within `extents` (half sizes) of `p`.
  std::optional<NavPoint> nearestPoint(Vec3 p, Vec3 extents = kDefaultExtents) const;
  NavPath findPath(Vec3 from, Vec3 to, Vec3 extents = kDefaultExtents) const;
  // As above, reusing `out`'s storage (no allocation once it is large enough).
  void findPath(Vec3 from, Vec3 to, Vec3 extents, NavPath& out) const;
  // Walks a straight line over the mesh from `from` (snapped onto it) toward `to`; nothing
  // when `from` is off the mesh.
  std::optional<NavRaycastHit> raycast(Vec3 from, Vec3 to, Vec3 extents = kDefaultExtents) const;

  const NavBakeSettings& settings() const { return settings_; }
  uint64_t inputHash() const { return inputHash_; }
  int tileCount() const { return tileCount_; }
  int polygonCount() const { return polygonCount_; }
  Vec3 boundsMin() const { return boundsMin_; }
  Vec3 boundsMax() const { return boundsMax_; }

  // For the agents' corridors; one query object, not for use from several threads.
  dtNavMeshQuery& query() const { return *query_; }
  const dtQueryFilter& filter() const { return *filter_; }
  const dtNavMesh& detour() const { return *mesh_; }

 private:
  NavMesh();
  NavBakeSettings settings_;
  uint64_t inputHash_ = 0;
  int tileCount_ = 0;
  int polygonCount_ = 0;
  Vec3 boundsMin_, boundsMax_;
  dtNavMesh* mesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  std::unique_ptr<dtQueryFilter> filter_;
};

// Hash of everything that changes a bake's result.
uint64_t navBakeKey(const NavInput& input, const NavBakeSettings& settings);

// Baked meshes by input and settings, so reloading a scene does not bake again. Process-wide,
// a handful of entries, least recently used dropped first.
class NavMeshCache {
 public:
  static NavBakeResult bake(const NavInput& input, const NavBakeSettings& settings);
  static void clear();
  static size_t size();
  static uint64_t bakeCount();  // bakes that actually ran, for tests
};

}  // namespace hantu
