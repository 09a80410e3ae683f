/*
 * Moves a set of agents over a Detour navigation mesh. Each agent owns a path corridor, which
 * plan() fills and which is then slid at the agent's end as it walks and bent at the far end as
 * its destination shifts, so full searches stay rare. Searches made between updates and those held
 * back in replans_ draw on one count, plansThisFrame_, which update() clears at its end. Within
 * update() the queued plans come first, then neighbour search, steering, pushes and finally
 * movement. An agent has to be placed on the mesh before it can take a destination.
 */
#include "platform/nav/NavCrowd.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace hantu {

// Polygon refs are also stored as uint32_t, as in requestPoly; a Detour build with 64-bit refs
// would lose their upper half.
static_assert(sizeof(dtPolyRef) == sizeof(uint32_t), "corridor scratch assumes 32-bit polygon refs");

namespace {

constexpr int kMaxPath = 256;
constexpr int kSteerCorners = 4;
constexpr int kDistanceCorners = 8;
constexpr int kMaxNeighbours = 16;
// Closer than this (over the ground) counts as there, as Detour's corner search drops corners
// nearer than that; arrival tests compare with stopping distances of 0.
constexpr float kArrived = 0.01f;
// A destination or a moved agent counts as reached by a slide when it ends this close.
constexpr float kReach = 0.01f;
// Agents this close beyond their radii count as touching.
constexpr float kContactSkin = 0.05f;

float flatDistance(Vec3 a, Vec3 b) {
  float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

Vec3 fromRaw(const float* p) { return {p[0], p[1], p[2]}; }

// The casts to unsigned let negative cells wrap in a defined way. Different cells may share a
// hash, which costs time but no correctness, as findNeighbours tests real distances.
uint32_t hashCell(int x, int z) {
  return static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(z) * 19349663u;
}

}  // namespace

// One slot of the crowd. Slots are recycled through free_, so add() has to reset whatever a former
// agent left behind.
struct NavCrowd::Agent {
  bool used = false;
  bool onMesh = false;
  bool hasPath = false;
  bool stopped = false;
  bool partial = false;
  bool snapped = false;
  // Marks the entry in replans_ as live. Clearing it cancels the entry without searching the
  // queue.
  bool replanQueued = false;
  // Set by whatever moves the agent or alters its path, so that remaining is worked out again only
  // when asked for.
  bool remainingDirty = true;
  NavAgentParams params;
  dtPathCorridor corridor;
  Vec3 pos;
  Vec3 vel;
  Vec3 push;             // this frame's collision push
  Vec3 request;          // destination as last asked for, on the mesh
  uint32_t requestPoly = 0;
  // Compared with later requests to tell how far the destination has drifted since the search.
  Vec3 planned;          // destination of the last full plan
  float remaining = 0;
  float visibilityTimer = 0;
  float topologyTimer = 0;
  // Nearest others this frame, nearest first, with what steering needs of them.
  struct Near {
    AgentId id;
    float dx, dz;  // from them to this agent
    float distance;
    float radius;
  };
  int neighbourCount = 0;
  Near neighbours[kMaxNeighbours];
  float corners[kSteerCorners * 3];
  unsigned char cornerFlags[kSteerCorners];
  dtPolyRef cornerPolys[kSteerCorners];
  int cornerCount = 0;
};

// The upper bits of the id choose the block and the lower bits the slot in it. Blocks stay where
// they are when more are added, so a reference to an agent survives growth. The id is not checked
// and must come from add().
NavCrowd::Agent& NavCrowd::agent(AgentId id) {
  return blocks_[static_cast<size_t>(id) >> kBlockBits][static_cast<size_t>(id) & ((1u << kBlockBits) - 1)];
}
const NavCrowd::Agent& NavCrowd::agent(AgentId id) const {
  return blocks_[static_cast<size_t>(id) >> kBlockBits][static_cast<size_t>(id) & ((1u << kBlockBits) - 1)];
}
bool NavCrowd::onMesh(AgentId id) const { return agent(id).onMesh; }
bool NavCrowd::hasPath(AgentId id) const { return agent(id).hasPath; }
bool NavCrowd::isStopped(AgentId id) const { return agent(id).stopped; }
bool NavCrowd::partial(AgentId id) const { return agent(id).partial; }
Vec3 NavCrowd::position(AgentId id) const { return agent(id).pos; }
Vec3 NavCrowd::velocity(AgentId id) const { return agent(id).vel; }
bool NavCrowd::destinationSnapped(AgentId id) const { return agent(id).snapped; }

NavCrowd::NavCrowd(std::shared_ptr<NavMesh> mesh, NavCrowdSettings settings)
    : mesh_(std::move(mesh)), settings_(settings) {
  if (!mesh_) throw std::invalid_argument("a crowd needs a mesh");
}

NavCrowd::~NavCrowd() = default;

// Agents -----------------------------------------------------------------------------------

NavCrowd::AgentId NavCrowd::add(const NavAgentParams& params) {
  AgentId id;
  // The slot freed last is reused first, so an id can soon stand for another agent; holders must
  // drop it on remove().
  if (!free_.empty()) {
    id = free_.back();
    free_.pop_back();
  } else {
    id = static_cast<AgentId>(agentSlots_++);
    if ((static_cast<size_t>(id) >> kBlockBits) >= blocks_.size())
      blocks_.push_back(std::make_unique<Agent[]>(size_t{1} << kBlockBits));
    // Done once for each slot: the corridor's buffer is kept when the slot is reused, and add()
    // then only resets its contents.
    agent(id).corridor.init(kMaxPath);
  }
  Agent& a = agent(id);
  const int keepTimerSeed = id;
  a.used = true;
  a.onMesh = a.hasPath = a.stopped = a.partial = a.snapped = a.replanQueued = false;
  a.remainingDirty = true;
  a.params = params;
  a.pos = a.vel = a.push = {};
  a.remaining = 0;
  a.cornerCount = a.neighbourCount = 0;
  a.corridor.reset(0, &a.pos.x);
  // Spread the periodic path work over frames.
  a.visibilityTimer = std::fmod(keepTimerSeed * 0.618034f, 1.0f) * settings_.visibilityInterval;
  // The fractions scatter neighbouring ids: 1, 2 and 3 start at about 0.38, 0.76 and 0.15 of the
  // interval, so agents added together do not all optimise in the same update.
  a.topologyTimer = std::fmod(keepTimerSeed * 0.381966f, 1.0f) * settings_.topologyInterval;
  activeDirty_ = true;
  return id;
}

void NavCrowd::remove(AgentId id) {
  Agent& a = agent(id);
  if (!a.used) return;
  // An entry may remain in replans_; update() discards it because these flags are down, even if
  // the slot has been taken again by then.
  a.used = a.onMesh = a.hasPath = a.replanQueued = false;
  free_.push_back(id);
  activeDirty_ = true;
}

void NavCrowd::setParams(AgentId id, const NavAgentParams& params) { agent(id).params = params; }
const NavAgentParams& NavCrowd::params(AgentId id) const { return agent(id).params; }

void NavCrowd::refreshActive() {
  if (!activeDirty_) return;
  active_.clear();
  for (size_t i = 0; i < agentSlots_; ++i)
    if (agent(static_cast<AgentId>(i)).used) active_.push_back(static_cast<AgentId>(i));
  activeDirty_ = false;
}

// Polygon refs and corridors belong to the old mesh, so agents that stood on it are placed afresh
// and asked for their destination again. Agents that were off the mesh stay off until they are
// placed.
void NavCrowd::setMesh(std::shared_ptr<NavMesh> mesh) {
  if (!mesh) throw std::invalid_argument("a crowd needs a mesh");
  mesh_ = std::move(mesh);
  // The cached snap names a polygon of the old mesh.
  snapValid_ = false;
  replans_.clear();
  refreshActive();
  for (AgentId id : active_) {
    Agent& a = agent(id);
    a.replanQueued = false;
    if (!a.onMesh) continue;
    const bool had = a.hasPath;
    const Vec3 dest = a.request;
    // Lowered before place(), which would otherwise plan toward requestPoly, still a ref into the
    // old mesh.
    a.hasPath = false;
    if (place(id, a.pos) && had) setDestination(id, dest);
  }
}

bool NavCrowd::place(AgentId id, Vec3 p) {
  Agent& a = agent(id);
  auto near = p.isFinite() ? mesh_->nearestPoint(p, settings_.placementExtents) : std::nullopt;
  a.vel = {};
  a.remainingDirty = true;
  // hasPath and the request are left alone on failure, so the next placement that succeeds plans
  // toward the same destination.
  if (!near) {
    a.onMesh = false;
    a.corridor.reset(0, &p.x);
    a.pos = p;
    return false;
  }
  a.onMesh = true;
  a.pos = near->position;
  a.corridor.reset(near->polygon, &a.pos.x);
  if (a.hasPath) {
    // Its destination still stands; plan it from here.
    if (!plan(a)) a.hasPath = false;
  }
  return true;
}

// Takes over a position set from outside. A short move slides the corridor and keeps its path; if
// the slide ends more than kReach away over the ground, or too far off in height, the agent is
// placed anew and its path planned again.
bool NavCrowd::follow(AgentId id, Vec3 p) {
  Agent& a = agent(id);
  if (!a.onMesh || !p.isFinite()) return place(id, p);
  a.corridor.movePosition(&p.x, &mesh_->query(), &mesh_->filter());
  const Vec3 got = fromRaw(a.corridor.getPos());
  if (flatDistance(got, p) <= kReach && std::abs(got.y - p.y) <= settings_.placementExtents.y) {
    a.pos = got;
    a.remainingDirty = true;
    return true;
  }
  return place(id, p);
}

// Destinations -----------------------------------------------------------------------------

std::optional<NavPoint> NavCrowd::snapDestination(Vec3 p) {
  // A cache of one entry: many agents sent to the same point cost one mesh search. A miss is
  // cached too, as an empty result. The comparison is exact, so any change in the point searches
  // again.
  if (!snapValid_ || !(snapIn_ == p)) {
    snapIn_ = p;
    snapOut_ = mesh_->nearestPoint(p, settings_.destinationExtents);
    snapValid_ = true;
  }
  return snapOut_;
}

// Chooses the cheapest way to honour a request: nothing when it is unchanged, a search when there
// is no path or the destination moved far, and otherwise a bend of the existing corridor, with a
// search queued if that is not enough.
NavDestination NavCrowd::setDestination(AgentId id, Vec3 destination) {
  Agent& a = agent(id);
  if (!a.onMesh) return NavDestination::NotOnMesh;
  if (!destination.isFinite()) return NavDestination::NotFinite;
  auto snap = snapDestination(destination);
  if (!snap) {
    resetPath(id);
    return NavDestination::NoMeshNear;
  }
  const Vec3 q = snap->position;
  // Small shifts do not count as snapped. With an agent radius of 0.5 and cells of 0.2, up to 0.9
  // over the ground passes.
  a.snapped = flatDistance(q, destination) > mesh_->settings().agentRadius + 2 * mesh_->settings().cellSize ||
              std::abs(q.y - destination.y) > mesh_->settings().agentHeight;
  if (a.hasPath && distance(q, a.request) < kArrived && snap->polygon == a.requestPoly)
    return NavDestination::Accepted;
  a.request = q;
  a.requestPoly = snap->polygon;
  a.remainingDirty = true;
  // A first path ignores the per-frame limit, because the caller expects an answer at once, though
  // the search still counts toward it.
  if (!a.hasPath) {
    if (!plan(a)) return NavDestination::NoMeshNear;
    return NavDestination::Accepted;
  }
  // The tolerance grows with distance: with a replanDistance of 1 and a replanFraction of 0.1, a
  // destination 30 away may drift 3 before a new search, one 5 away only 1.
  const float threshold =
      std::max(settings_.replanDistance, settings_.replanFraction * flatDistance(q, a.pos));
  if (distance(q, a.planned) > threshold && plansThisFrame_ < settings_.plansPerFrame) {
    if (!plan(a)) a.hasPath = false;
    return NavDestination::Accepted;
  }
  // Near the last plan (or out of plans this frame): bend the corridor's end to it. A bend
  // that falls short (round a corner) needs a plan; one toward an unreachable destination
  // always falls short, and slides along the reachable edge instead, which is what a plan
  // would give until the destination has moved far.
  bendTarget(a);
  // Still far at this point means the frame's searches were used up, so the bend serves until the
  // queued one runs.
  const bool movedFar = distance(q, a.planned) > threshold;
  if (movedFar || (!a.partial && flatDistance(fromRaw(a.corridor.getTarget()), q) > kReach)) queueReplan(id);
  return NavDestination::Accepted;
}

// Searches from the corridor's first polygon to the request, so request and requestPoly must be
// set beforehand. On failure the old corridor and hasPath are untouched, and callers holding a
// path lower hasPath themselves.
bool NavCrowd::plan(Agent& a) {
  dtNavMeshQuery& query = mesh_->query();
  dtPolyRef path[kMaxPath];
  int n = 0;
  ++plansThisFrame_;
  ++planCount_;
  a.replanQueued = false;
  dtStatus st = query.findPath(a.corridor.getFirstPoly(), a.requestPoly, &a.pos.x, &a.request.x,
                               &mesh_->filter(), path, &n, kMaxPath);
  if (dtStatusFailed(st) || n == 0) return false;
  Vec3 end = a.request;
  // When the goal cannot be reached, findPath still succeeds with a route to the polygon nearest
  // to it. The path then ends at the point of that polygon closest to the request.
  a.partial = path[n - 1] != a.requestPoly;
  if (a.partial) query.closestPointOnPoly(path[n - 1], &a.request.x, &end.x, nullptr);
  a.corridor.setCorridor(&end.x, path, n);
  // Holds what was asked for, not the shortened end; otherwise an unreachable destination would
  // look far from its plan and be searched for again and again.
  a.planned = a.request;
  a.hasPath = true;
  a.remainingDirty = true;
  return true;
}

void NavCrowd::bendTarget(Agent& a) {
  dtNavMeshQuery& query = mesh_->query();
  if (!a.corridor.moveTargetPosition(&a.request.x, &query, &mesh_->filter())) return;
  // The corridor keeps the asked-for height; put the end back on the surface.
  Vec3 target = fromRaw(a.corridor.getTarget());
  float h = target.y;
  if (dtStatusSucceed(query.getPolyHeight(a.corridor.getLastPoly(), &target.x, &h)) &&
      std::abs(h - target.y) > 1e-4f) {
    target.y = h;
    const int n = a.corridor.getPathCount();
    // setCorridor writes into the buffer that getPath returns, so it is given a copy.
    scratchPath_.assign(a.corridor.getPath(), a.corridor.getPath() + n);
    a.corridor.setCorridor(&target.x, scratchPath_.data(), n);
  }
}

void NavCrowd::queueReplan(AgentId id) {
  Agent& a = agent(id);
  if (a.replanQueued) return;
  a.replanQueued = true;
  replans_.push_back(id);
}

// Leaves the velocity alone, so steer() brakes the agent at its acceleration instead of halting it
// dead. Lowering replanQueued also cancels a waiting search.
void NavCrowd::resetPath(AgentId id) {
  Agent& a = agent(id);
  a.hasPath = a.partial = a.replanQueued = false;
  a.remaining = 0;
  a.remainingDirty = false;
  if (a.onMesh) a.corridor.reset(a.corridor.getFirstPoly(), &a.pos.x);
}

void NavCrowd::setStopped(AgentId id, bool stopped) {
  Agent& a = agent(id);
  // The path is kept, so lifting the stop carries on along it.
  a.stopped = stopped;
  if (stopped) a.vel = {};
}

// Gives the corridor's end, which for a partial path is the nearest reachable point and not the
// request.
Vec3 NavCrowd::destination(AgentId id) const {
  const Agent& a = agent(id);
  return a.hasPath ? fromRaw(a.corridor.getTarget()) : a.pos;
}

float NavCrowd::remainingDistance(AgentId id) {
  Agent& a = agent(id);
  // Without a place on the mesh the corridor cannot be measured, so a kept path reports its last
  // known length.
  if (!a.hasPath || !a.onMesh) return a.hasPath ? a.remaining : 0;
  if (!a.remainingDirty) return a.remaining;
  float verts[kDistanceCorners * 3];
  unsigned char flags[kDistanceCorners];
  dtPolyRef polys[kDistanceCorners];
  const int n = a.corridor.findCorners(verts, flags, polys, kDistanceCorners, &mesh_->query(), &mesh_->filter());
  float sum = 0;
  Vec3 prev = a.pos;
  for (int i = 0; i < n; ++i) {
    Vec3 c = fromRaw(&verts[i * 3]);
    sum += flatDistance(prev, c);
    prev = c;
  }
  // Past the corners fetched, the rest of the path is at least the straight line.
  if (n > 0 && !(flags[n - 1] & DT_STRAIGHTPATH_END)) sum += flatDistance(prev, fromRaw(a.corridor.getTarget()));
  a.remaining = sum < kArrived ? 0 : sum;
  a.remainingDirty = false;
  return a.remaining;
}

// Simulation -------------------------------------------------------------------------------

void NavCrowd::buildGrid() {
  // The floor keeps the cell size above zero when all radii are 0. With a largest radius of 0.5
  // the cells are 1.5 wide, equal to the widest range, (0.5 + 0.5) * 1.5.
  float maxRadius = 0.1f;
  for (AgentId id : active_) maxRadius = std::max(maxRadius, agent(id).params.radius);
  // Neighbours count within 1.5 times the summed radii, so a 3 x 3 block of cells this size
  // holds every candidate.
  cellSize_ = maxRadius * 3.0f;
  // A power of two, so that a mask can replace the modulo: 5 agents need at least 10 buckets and
  // get 16.
  size_t buckets = 1;
  while (buckets < active_.size() * 2) buckets <<= 1;
  cellStart_.assign(buckets + 1, 0);
  const uint32_t mask = static_cast<uint32_t>(buckets - 1);
  auto bucketOf = [&](const Agent& a) {
    return hashCell(static_cast<int>(std::floor(a.pos.x / cellSize_)),
                    static_cast<int>(std::floor(a.pos.z / cellSize_))) & mask;
  };
  size_t placed = 0;
  for (AgentId id : active_) {
    if (!agent(id).onMesh) continue;
    // Counted one place further on, so that the running sum below leaves the start of each bucket
    // in its own entry.
    ++cellStart_[bucketOf(agent(id)) + 1];
    ++placed;
  }
  // Buckets holding 2, 0 and 3 items stand as 0, 2, 0, 3 and become 0, 2, 2, 5: bucket b runs from
  // entry b up to entry b + 1.
  for (size_t i = 1; i < cellStart_.size(); ++i) cellStart_[i] += cellStart_[i - 1];
  cellItems_.resize(placed);
  // Write positions that advance as items are filled in, leaving cellStart_ intact for the
  // searches.
  cellFill_.assign(cellStart_.begin(), cellStart_.end() - 1);
  for (AgentId id : active_) {
    const Agent& a = agent(id);
    if (a.onMesh) cellItems_[cellFill_[bucketOf(a)]++] = {a.pos.x, a.pos.y, a.pos.z, a.params.radius, id};
  }
}

void NavCrowd::findNeighbours(AgentId id) {
  Agent& a = agent(id);
  a.neighbourCount = 0;
  const int maxN = std::clamp(settings_.maxNeighbours, 0, kMaxNeighbours);
  if (maxN == 0) return;
  // cellStart_ has one entry more than there are buckets, so this is the mask buildGrid used. The
  // grid must have been built in this update.
  const uint32_t mask = static_cast<uint32_t>(cellStart_.size() - 2);
  const int cx = static_cast<int>(std::floor(a.pos.x / cellSize_));
  const int cz = static_cast<int>(std::floor(a.pos.z / cellSize_));
  const float reach = a.params.height;
  float dist2[kMaxNeighbours];
  uint32_t seen[9];
  int seenCount = 0;
  for (int dz = -1; dz <= 1; ++dz) {
    for (int dx = -1; dx <= 1; ++dx) {
      const uint32_t b = hashCell(cx + dx, cz + dz) & mask;
      // Two of the nine cells can fall into one bucket; reading it twice would list its agents
      // twice and double their push.
      if (std::find(seen, seen + seenCount, b) != seen + seenCount) continue;
      seen[seenCount++] = b;
      for (uint32_t i = cellStart_[b]; i < cellStart_[b + 1]; ++i) {
        const GridItem& o = cellItems_[i];
        if (o.id == id) continue;
        const float range = (a.params.radius + o.radius) * 1.5f;
        const float ox = a.pos.x - o.x, oz = a.pos.z - o.z;
        const float d2 = ox * ox + oz * oz;
        // The height test keeps agents on another floor from counting as neighbours.
        if (d2 >= range * range || std::abs(o.y - a.pos.y) > reach) continue;
        // Keep the nearest few, sorted.
        int k = a.neighbourCount;
        // When the list is full, a nearer agent replaces the last. With room for 3 and squared
        // distances 1, 4, 9, a newcomer at 2 drops the 9, shifts the 4 and leaves 1, 2, 4.
        if (k == maxN) {
          if (d2 >= dist2[k - 1]) continue;
          --k;
        }
        while (k > 0 && dist2[k - 1] > d2) {
          dist2[k] = dist2[k - 1];
          a.neighbours[k] = a.neighbours[k - 1];
          --k;
        }
        dist2[k] = d2;
        a.neighbours[k] = {o.id, ox, oz, 0, o.radius};
        if (a.neighbourCount < maxN) ++a.neighbourCount;
      }
    }
  }
  // Roots are taken only for the neighbours that were kept.
  for (int i = 0; i < a.neighbourCount; ++i) a.neighbours[i].distance = std::sqrt(dist2[i]);
}

// Sets the velocity for this update without moving the agent. Without a path the desired velocity
// stays zero, so the agent slows to rest at its acceleration.
void NavCrowd::steer(Agent& a, float dt) {
  const NavAgentParams& p = a.params;
  const float speed = std::max(0.0f, p.speed);
  Vec3 desired;
  a.cornerCount = 0;
  if (a.hasPath && !a.stopped && speed > 0) {
    dtNavMeshQuery& query = mesh_->query();
    const dtQueryFilter& filter = mesh_->filter();
    a.visibilityTimer -= dt;
    a.topologyTimer -= dt;
    if (a.topologyTimer <= 0) {
      // Adding the interval instead of assigning it keeps the agent's offset from the others.
      a.topologyTimer += settings_.topologyInterval;
      a.corridor.optimizePathTopology(&query, &filter);
    }
    a.cornerCount = a.corridor.findCorners(a.corners, a.cornerFlags, a.cornerPolys, kSteerCorners, &query, &filter);
    if (a.cornerCount > 0 && a.visibilityTimer <= 0) {
      a.visibilityTimer += settings_.visibilityInterval;
      // Aims at the second corner where there is one, so the shortcut can reach past the corner
      // being walked to.
      const float* next = &a.corners[std::min(1, a.cornerCount - 1) * 3];
      a.corridor.optimizePathVisibility(next, p.radius * 30.0f, &query, &filter);
    }
    // Stays infinite while the path's end is not among the fetched corners, which means no braking
    // yet.
    float toEnd = std::numeric_limits<float>::infinity();
    if (a.cornerCount > 0 && (a.cornerFlags[a.cornerCount - 1] & DT_STRAIGHTPATH_END)) {
      toEnd = 0;
      Vec3 prev = a.pos;
      for (int i = 0; i < a.cornerCount; ++i) {
        toEnd += flatDistance(prev, fromRaw(&a.corners[i * 3]));
        prev = fromRaw(&a.corners[i * 3]);
      }
    } else if (a.cornerCount == 0) {
      toEnd = 0;
    }
    const float stopAt = std::max(0.0f, p.stoppingDistance);
    if (toEnd > stopAt && a.cornerCount > 0) {
      Vec3 dir = fromRaw(a.corners) - a.pos;
      dir.y = 0;
      dir = dir.normalized();
      float want = speed;
      // Caps the speed at what can still be braked away, from v * v = 2 * a * d. At an
      // acceleration of 8, 1 metre left allows 4 metres per second and 0.25 metres allows 2.
      if (p.autoBraking && p.acceleration > 0 && std::isfinite(toEnd))
        want = std::min(want, std::sqrt(2.0f * p.acceleration * (toEnd - stopAt)));
      desired = dir * want;
    } else {
      a.vel = {};
    }
  }

  // Applies only to agents that want to move, so a standing agent is not made to walk by
  // passers-by; overlaps are handled by the push in update().
  if (settings_.avoidance && desired.lengthSquared() > 0) {
    Vec3 away;
    for (int i = 0; i < a.neighbourCount; ++i) {
      const Agent::Near& o = a.neighbours[i];
      const float range = (p.radius + o.radius) * 1.5f;
      if (o.distance < 1e-4f || o.distance >= range) continue;
      // The offset has the length o.distance, so the term's strength is 1 - distance / range: 0.5
      // at 0.75 within a range of 1.5, fading to 0 at the edge.
      away += Vec3{o.dx, 0, o.dz} * ((1.0f - o.distance / range) / o.distance);
    }
    desired += away * (speed * settings_.separationWeight);
    const float l = desired.length();
    if (l > speed) desired = desired * (speed / l);
  }

  // Overrides the gradual braking below: a stop or a speed of 0 takes effect at once.
  if (a.stopped || speed <= 0) {
    a.vel = {};
    return;
  }
  Vec3 dv = desired - a.vel;
  // An acceleration of 0 or less means no limit, so the desired velocity is taken over in one
  // step.
  const float maxDv = p.acceleration > 0 ? p.acceleration * dt : std::numeric_limits<float>::infinity();
  const float dvl = dv.length();
  if (dvl > maxDv) dv = dv * (maxDv / dvl);
  a.vel += dv;
  const float vl = a.vel.length();
  if (vl > speed) a.vel = a.vel * (speed / vl);

  // Do not walk into those already touching: what would press into them turns into a step to
  // the right, so two agents meeting head on pass each other and a crowd packs instead of
  // squeezing together.
  if (settings_.avoidance) {
    for (int i = 0; i < a.neighbourCount; ++i) {
      const Agent::Near& o = a.neighbours[i];
      if (o.distance < 1e-4f || o.distance > p.radius + o.radius + kContactSkin) continue;
      const float nx = -o.dx / o.distance, nz = -o.dz / o.distance;  // toward them
      const float into = a.vel.x * nx + a.vel.z * nz;
      if (into <= 0) continue;
      // With the neighbour straight ahead along +z and a velocity of (0, 2), into is 2: the
      // forward part drops to 0 and half of it turns into 1 along +x.
      a.vel.x += -nx * into + nz * into * 0.5f;
      a.vel.z += -nz * into - nx * into * 0.5f;
    }
  }
}

void NavCrowd::update(float dt) {
  refreshActive();
  // A bad time step becomes 0, so queued plans still run but velocity moves no one.
  if (dt < 0 || !std::isfinite(dt)) dt = 0;
  // Held-back plans, oldest first.
  while (!replans_.empty() && plansThisFrame_ < settings_.plansPerFrame) {
    const AgentId id = replans_.front();
    replans_.pop_front();
    Agent& a = agent(id);
    // Entries cancelled by a reset, a removal or a newer plan are skipped without using up the
    // frame's searches.
    if (!a.used || !a.onMesh || !a.hasPath || !a.replanQueued) continue;
    if (!plan(a)) a.hasPath = false;
  }

  if (settings_.avoidance) {
    buildGrid();
    for (AgentId id : active_)
      if (agent(id).onMesh) findNeighbours(id);
  }
  // Steering and pushes are worked out for the whole crowd before anyone moves, so the neighbour
  // offsets stay true for each agent.
  for (AgentId id : active_) {
    Agent& a = agent(id);
    if (a.onMesh) steer(a, dt);
  }

  // Overlapping agents push each other apart, half each; not while time stands still.
  for (AgentId id : active_) agent(id).push = {};
  if (settings_.avoidance && dt > 0) {
    for (AgentId id : active_) {
      Agent& a = agent(id);
      if (!a.onMesh) continue;
      for (int i = 0; i < a.neighbourCount; ++i) {
        const Agent::Near& o = a.neighbours[i];
        // Radii of 0.5 and 0.5 at a distance of 0.8 overlap by 0.2, so this agent takes 0.1 and
        // leaves the rest to the other's own turn.
        const float overlap = a.params.radius + o.radius - o.distance;
        if (overlap <= 0) continue;
        // Two agents on one spot part along x, each its own way.
        const Vec3 d = o.distance < 1e-4f ? Vec3{id < o.id ? 1.0f : -1.0f, 0, 0}
                                          : Vec3{o.dx, 0, o.dz} / o.distance;
        a.push += d * (overlap * 0.5f);
      }
      const float pl = a.push.length();
      // Several overlaps can add up; the cap keeps an agent from being thrown further than its own
      // radius in one update.
      if (pl > a.params.radius) a.push = a.push * (a.params.radius / pl);
    }
  }

  dtNavMeshQuery& query = mesh_->query();
  for (AgentId id : active_) {
    Agent& a = agent(id);
    if (!a.onMesh) continue;
    Vec3 step = a.vel * dt;
    // Land exactly at the stopping point instead of passing it.
    if (a.cornerCount > 0 && (a.cornerFlags[0] & DT_STRAIGHTPATH_END) && step.lengthSquared() > 0) {
      // Aims kArrived inside the stopping distance, 1.99 for 2, so that a test of
      // remainingDistance() <= stoppingDistance is not missed by rounding.
      const float stopAt = std::max(0.0f, a.params.stoppingDistance - kArrived);
      const Vec3 end = fromRaw(a.corners);
      const float left = flatDistance(a.pos, end) - stopAt;
      Vec3 dir = end - a.pos;
      dir.y = 0;
      dir = dir.normalized();
      // Compares only the part of the step toward the end, and cuts it when it would reach or pass
      // the stopping point.
      if (dot(step, dir) >= left) {
        step = dir * std::max(0.0f, left);
        a.vel = {};
      }
    }
    step += a.push;
    // Skipping tiny steps saves a mesh query and leaves the cached remaining distance valid.
    if (step.lengthSquared() < 1e-12f) continue;
    Vec3 to = a.pos + step;
    a.corridor.movePosition(&to.x, &query, &mesh_->filter());
    // The corridor keeps the move on the mesh and may stop short of the wanted point, so its own
    // position is the one to take.
    a.pos = fromRaw(a.corridor.getPos());
    a.remainingDirty = true;
  }
  // Cleared at the end, so requests made before the next update are counted first and the queue
  // gets what they leave.
  plansThisFrame_ = 0;
}

}  // namespace hantu
