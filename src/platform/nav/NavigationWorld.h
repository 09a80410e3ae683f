#pragma once
// The navigation subsystem: bakes the scene's walkable geometry into a mesh when the scene has
// loaded (or on first use after the geometry changed), and moves every NavAgent after the
// per-frame hooks. See docs/navigation.md.
//
//   NavigationWorld& nav = NavigationWorld::of(world);
//   nav.bakeSettings().agentRadius = 0.4f;   // before the bake
//   if (const NavMesh* mesh = nav.mesh()) path = mesh->findPath(a, b);
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Subsystem.h"
#include "platform/core/SubsystemOrder.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMesh.h"

namespace hantu {

class NavAgent;

class NavigationWorld : public Subsystem {
 public:
  NavigationWorld();
  ~NavigationWorld() override;

  // The world's navigation, created on first use.
  static NavigationWorld& of(World& world);

  // Changing these takes effect at the next bake (call geometryChanged() to force one).
  NavBakeSettings& bakeSettings() { return bakeSettings_; }
  NavCrowdSettings& crowdSettings();

  // The baked mesh, baking first when the geometry changed; null when nothing is walkable
  // (bakeError() says why).
  const NavMesh* mesh();
  const std::string& bakeError() const { return bakeError_; }
  // The scene's walkable geometry changed: the next use bakes again.
  void geometryChanged() { dirty_ = true; }
  // What the bake reads from the scene now.
  NavInput gatherGeometry() const;
  uint64_t bakeCount() const { return bakes_; }

  // Agents (NavAgent registers itself while enabled).
  void addAgent(NavAgent& agent);
  void removeAgent(NavAgent& agent);
  NavCrowd* crowd() { return crowd_.get(); }
  // Bakes if needed and brings the agent up to date with writes to its transform.
  void sync(NavAgent& agent);
  // Writes the agent's placement to its object.
  void writeBack(NavAgent& agent);

  int order() const override { return subsystem_order::kNavigation; }
  void afterUpdate(World& world) override;
  void componentDestroyed(World& world, Component& component) override;
  void sceneUnloading(World& world) override;
  void sceneLoaded(World& world) override;

 private:
  void ensureBaked();
  void placeAgent(NavAgent& agent);
  void holdBody(NavAgent& agent, float dt);

  World* world_ = nullptr;
  NavBakeSettings bakeSettings_;
  NavCrowdSettings crowdSettings_;
  std::shared_ptr<NavMesh> mesh_;
  std::unique_ptr<NavCrowd> crowd_;
  std::vector<NavAgent*> agents_;
  std::string bakeError_;
  bool dirty_ = true;
  bool baking_ = false;
  uint64_t bakes_ = 0;
};

}  // namespace hantu
