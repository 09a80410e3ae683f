#pragma once
// An agent that walks its object over the navigation mesh toward a destination. The
// navigation subsystem moves it after the per-frame hooks, keeping the object at the mesh
// height plus baseOffset. See docs/navigation.md for the rules the game relies on.
//
//   if (agent.isOnNavMesh()) agent.setDestination(player.position());
//   if (!agent.pathPending() && agent.remainingDistance() <= agent.stoppingDistance) ...
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/math/Vec.h"

namespace hantu {

class NavigationWorld;

class NavAgent : public Component {
 public:
  // Designer fields; read every frame, so game code may write them at any time.
  float speed = 3.5f;           // metres per second; 0 halts the agent
  float angularSpeed = 120.0f;  // degrees per second the object turns toward its motion
  float acceleration = 8.0f;    // metres per second squared; also the braking rate
  float stoppingDistance = 0;   // stops this far (along the path) from the destination
  float baseOffset = 0;         // object height above the mesh surface
  float radius = 0.5f;          // for keeping apart from other agents
  float height = 2.0f;
  bool autoBraking = true;      // slow down for the destination instead of stopping dead
  bool updateRotation = true;   // turn the object toward its motion

  // Acting operations work only while the agent is active, enabled and on the mesh; otherwise
  // they change nothing (one warning per agent).
  // Plans a path at once; false when refused or when there is no mesh near `destination` (the
  // agent then stands).
  bool setDestination(Vec3 destination);
  void stop();
  void resume();
  // Clears the path; the agent stands.
  void resetPath();
  // Puts the agent (and its object) at the nearest mesh point to `position`, without a path.
  bool warp(Vec3 position);

  bool isStopped() const { return stopped_; }
  bool isOnNavMesh();
  // Paths are planned synchronously, so this is never true once setDestination returned.
  bool pathPending() const { return false; }
  bool hasPath();
  // Along the path over the ground plane, from the agent to where it will stop; 0 without a
  // path. Valid as soon as setDestination returns.
  float remainingDistance();
  // The destination as the path ends (on the mesh); the agent's position without a path.
  Vec3 destination();
  // Metres per second over the ground plane, as steered.
  Vec3 velocity();

  void onEnable() override;
  void onDisable() override;

 private:
  friend class NavigationWorld;
  enum Warning : uint8_t {
    WarnNotReady = 1 << 0,
    WarnNotFinite = 1 << 1,
    WarnOffMesh = 1 << 2,
    WarnUnreachable = 1 << 3,
    WarnNoMesh = 1 << 4,
  };
  // The subsystem with this agent in its crowd, after catching up with transform writes.
  NavigationWorld* ready();
  bool acting(const char* what);
  void warnOnce(Warning w, const std::string& text);

  NavigationWorld* nav_ = nullptr;
  int crowdId_ = -1;
  bool stopped_ = false;
  uint8_t warned_ = 0;
  uint64_t stamp_ = 0;  // transform stamp after the agent's own last write
  Vec3 written_;        // position the agent last gave its object
  bool wrote_ = false;
};

}  // namespace hantu
