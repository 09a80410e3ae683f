#pragma once
// Many agents walking one navigation mesh. Each agent follows a Detour path corridor; steering
// is our own: head for the next corner of the straightened path, brake for the end, keep
// apart from neighbours (separation) and push overlapping agents apart. This is cheaper than
// Detour's sampled avoidance and gives the arrival rules the game needs (see
// docs/navigation.md).
//
// Paths are planned synchronously, so an agent has its path (and its remaining distance) as
// soon as setDestination returns. A destination that keeps moving (a chase) bends the end of
// the existing corridor; a full plan is made only when the destination moved far relative to
// the agent's distance from it, and such plans are capped per frame.
//
// Positions here are on the mesh surface; the component layer adds base offsets.
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "platform/math/Vec.h"
#include "platform/nav/NavMesh.h"

namespace hantu {

struct NavAgentParams {
  float radius = 0.5f;
  float height = 2.0f;  // others further above or below are not neighbours
  float speed = 3.5f;
  float acceleration = 8.0f;  // zero or less: velocity changes at once and there is no braking
  float stoppingDistance = 0;
  bool autoBraking = true;
};

struct NavCrowdSettings {
  // Half sizes of the box searched for the mesh under an agent that is placed or moved.
  Vec3 placementExtents{2, 2, 2};
  // Half sizes of the box searched for the mesh near a destination.
  Vec3 destinationExtents{10, 10, 10};
  bool avoidance = true;
  int maxNeighbours = 6;
  float separationWeight = 1.0f;
  // Full path plans per frame for destinations that moved (first plans are never held back).
  int plansPerFrame = 32;
  // A moved destination is planned afresh once it is this far from the last planned one...
  float replanDistance = 1.0f;
  // ...or this fraction of the agent's distance to it, whichever is larger.
  float replanFraction = 0.25f;
  float visibilityInterval = 0.2f;  // seconds between shortcut checks per agent
  float topologyInterval = 0.5f;    // seconds between local re-plans of the corridor per agent
};

// How setDestination went.
enum class NavDestination {
  Accepted,    // a path exists (maybe partial, see partial())
  NotOnMesh,   // the agent itself is not on the mesh; nothing changed
  NotFinite,   // refused; nothing changed
  NoMeshNear,  // nothing walkable near the destination; the agent now stands
};

class NavCrowd {
 public:
  using AgentId = int;

  explicit NavCrowd(std::shared_ptr<NavMesh> mesh, NavCrowdSettings settings = {});
  ~NavCrowd();
  NavCrowd(const NavCrowd&) = delete;
  NavCrowd& operator=(const NavCrowd&) = delete;

  const NavMesh* mesh() const { return mesh_.get(); }
  // A new mesh (a re-bake): every agent is placed again where it stands and re-plans.
  void setMesh(std::shared_ptr<NavMesh> mesh);
  NavCrowdSettings& settings() { return settings_; }

  // A new agent, not yet on the mesh until place() succeeds.
  AgentId add(const NavAgentParams& params);
  void remove(AgentId id);
  void setParams(AgentId id, const NavAgentParams& params);
  const NavAgentParams& params(AgentId id) const;

  // Puts the agent at the nearest mesh point to `p`; false (and off the mesh) when there is
  // none within the placement extents. A destination it had is planned again from there.
  bool place(AgentId id, Vec3 p);
  // Someone else moved the agent to `p`: slides it along the surface when `p` is reachable
  // that way (keeping its path), else places it.
  bool follow(AgentId id, Vec3 p);

  NavDestination setDestination(AgentId id, Vec3 destination);
  void resetPath(AgentId id);
  void setStopped(AgentId id, bool stopped);

  void update(float dt);

  bool onMesh(AgentId id) const;
  bool hasPath(AgentId id) const;
  bool isStopped(AgentId id) const;
  // The path ends short of the destination because it cannot be reached.
  bool partial(AgentId id) const;
  // The snapped destination of the current path (where the agent will stop).
  Vec3 destination(AgentId id) const;
  Vec3 position(AgentId id) const;
  Vec3 velocity(AgentId id) const;
  // Over the ground plane along the path; 0 without a path.
  float remainingDistance(AgentId id);
  // Set by setDestination: the last destination was not on the mesh and was moved onto it.
  bool destinationSnapped(AgentId id) const;

  size_t agentCount() const { return agentSlots_ - free_.size(); }
  // Full plans made since the crowd was created, for tests and benchmarks.
  uint64_t planCount() const { return planCount_; }

 private:
  struct Agent;

  Agent& agent(AgentId id);
  const Agent& agent(AgentId id) const;
  std::optional<NavPoint> snapDestination(Vec3 p);
  bool plan(Agent& a);
  void bendTarget(Agent& a);
  void queueReplan(AgentId id);
  void buildGrid();
  void findNeighbours(AgentId id);
  void steer(Agent& a, float dt);
  void refreshActive();

  std::shared_ptr<NavMesh> mesh_;
  NavCrowdSettings settings_;
  // In blocks: agents never move (their corridors own memory), and sit close together.
  static constexpr int kBlockBits = 6;
  std::vector<std::unique_ptr<Agent[]>> blocks_;
  size_t agentSlots_ = 0;
  std::vector<AgentId> free_;
  std::vector<AgentId> active_;
  bool activeDirty_ = false;
  std::deque<AgentId> replans_;
  int plansThisFrame_ = 0;
  uint64_t planCount_ = 0;

  // The last destination snapped onto the mesh; a crowd chasing one target asks for it once.
  bool snapValid_ = false;
  Vec3 snapIn_;
  std::optional<NavPoint> snapOut_;

  // Neighbour grid, rebuilt every update; items are packed per cell so a search reads memory in
  // order instead of visiting other agents.
  struct GridItem {
    float x, y, z, radius;
    AgentId id;
  };
  float cellSize_ = 1;
  std::vector<uint32_t> cellStart_;
  std::vector<uint32_t> cellFill_;
  std::vector<GridItem> cellItems_;
  std::vector<uint32_t> scratchPath_;
};

}  // namespace hantu
