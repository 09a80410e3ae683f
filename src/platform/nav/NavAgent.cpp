/*
 * Passes an agent's requests and queries on to its entry in the NavCrowd, found through nav_ and
 * crowdId_. Most calls go through ready(), which syncs the agent and then requires it to be on the
 * mesh; acting() adds a warning for calls that would change something. Warnings are limited to one
 * per kind by the bits in warned_, so a call repeated each frame does not flood the log.
 */
#include "platform/nav/NavAgent.h"

#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/nav/NavigationWorld.h"

namespace hantu {

HANTU_COMPONENT(NavAgent) {
  t.field("speed", &NavAgent::speed);
  t.field("angularSpeed", &NavAgent::angularSpeed);
  t.field("acceleration", &NavAgent::acceleration);
  t.field("stoppingDistance", &NavAgent::stoppingDistance);
  t.field("baseOffset", &NavAgent::baseOffset);
  t.field("radius", &NavAgent::radius);
  t.field("height", &NavAgent::height);
  t.field("autoBraking", &NavAgent::autoBraking);
  t.field("updateRotation", &NavAgent::updateRotation);
  t.entry("Stop", &NavAgent::stop);
  t.entry("Resume", &NavAgent::resume);
  t.entry("ResetPath", &NavAgent::resetPath);
}

namespace {
std::string text(Vec3 v) {
  std::ostringstream s;
  s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
  return s.str();
}
}  // namespace

void NavAgent::onEnable() {
  nav_ = &NavigationWorld::of(world());
  nav_->addAgent(*this);
}

void NavAgent::onDisable() {
  if (nav_) nav_->removeAgent(*this);
}

// Disabling leaves nav_ set, so the enabled test is needed as well as the null test. The sync
// comes before onMesh is asked, so the answer fits the object's present position.
NavigationWorld* NavAgent::ready() {
  if (!nav_ || !isActiveAndEnabled()) return nullptr;
  nav_->sync(*this);
  NavCrowd* crowd = nav_->crowd();
  if (crowdId_ < 0 || !crowd || !crowd->onMesh(crowdId_)) return nullptr;
  return nav_;
}

void NavAgent::warnOnce(Warning w, const std::string& line) {
  if (warned_ & w) return;
  warned_ |= w;
  Log::warning(describe() + ": " + line);
}

bool NavAgent::acting(const char* what) {
  if (ready()) return true;
  warnOnce(WarnNotReady, std::string(what) + " ignored: the agent is not active, enabled and on the navigation mesh");
  return false;
}

// Does not lift a stop: a stopped agent takes the new path but stands until resume().
bool NavAgent::setDestination(Vec3 destination) {
  if (!destination.isFinite()) {
    warnOnce(WarnNotFinite, "destination " + text(destination) + " refused: not a finite position");
    return false;
  }
  if (!acting("setDestination")) return false;
  NavCrowd& crowd = *nav_->crowd();
  switch (crowd.setDestination(crowdId_, destination)) {
    case NavDestination::Accepted:
      // Both warnings can apply to one accepted destination: it may be snapped to the mesh and
      // still be cut off from the agent.
      if (crowd.destinationSnapped(crowdId_))
        warnOnce(WarnOffMesh, "destination " + text(destination) + " is off the navigation mesh; heading for the nearest point on it");
      if (crowd.partial(crowdId_))
        warnOnce(WarnUnreachable, "destination " + text(destination) + " cannot be reached; heading for the nearest reachable point");
      return true;
    case NavDestination::NoMeshNear:
      warnOnce(WarnNoMesh, "no navigation mesh near destination " + text(destination) + "; the agent stands");
      return false;
    // The checks above have already ruled these two out, so they need no warning of their own.
    case NavDestination::NotOnMesh:
    case NavDestination::NotFinite:
      break;
  }
  return false;
}

void NavAgent::stop() {
  if (!acting("stop")) return;
  stopped_ = true;
  nav_->crowd()->setStopped(crowdId_, true);
}

void NavAgent::resume() {
  if (!acting("resume")) return;
  stopped_ = false;
  nav_->crowd()->setStopped(crowdId_, false);
}

void NavAgent::resetPath() {
  if (!acting("resetPath")) return;
  nav_->crowd()->resetPath(crowdId_);
}

// Cannot use ready(), because an agent that is off the mesh must be able to warp back onto it.
bool NavAgent::warp(Vec3 position) {
  if (nav_ && isActiveAndEnabled()) nav_->sync(*this);
  NavCrowd* crowd = nav_ ? nav_->crowd() : nullptr;
  if (!crowd || crowdId_ < 0 || !isActiveAndEnabled()) {
    warnOnce(WarnNotReady, "warp ignored: the agent is not active and enabled on a scene with a navigation mesh");
    return false;
  }
  if (!position.isFinite()) {
    warnOnce(WarnNotFinite, "warp to " + text(position) + " refused: not a finite position");
    return false;
  }
  // Must come before place(), which would otherwise plan a new route to the old destination.
  crowd->resetPath(crowdId_);
  // The crowd works at surface height and the object stands baseOffset above it, so an object
  // height of 3 with an offset of 1 is looked up at 2.
  if (!crowd->place(crowdId_, position - Vec3{0, baseOffset, 0})) return false;
  nav_->writeBack(*this);
  return true;
}

bool NavAgent::isOnNavMesh() { return ready() != nullptr; }

bool NavAgent::hasPath() {
  NavigationWorld* nav = ready();
  return nav && nav->crowd()->hasPath(crowdId_);
}

// Skips the on-mesh test of ready(): for an agent that lost the mesh but kept its path, the crowd
// gives the last distance it worked out.
float NavAgent::remainingDistance() {
  if (!nav_ || !isActiveAndEnabled()) return 0;
  nav_->sync(*this);
  NavCrowd* crowd = nav_->crowd();
  return crowd && crowdId_ >= 0 ? crowd->remainingDistance(crowdId_) : 0;
}

Vec3 NavAgent::destination() {
  NavigationWorld* nav = ready();
  return nav ? nav->crowd()->destination(crowdId_) : transform().position();
}

Vec3 NavAgent::velocity() {
  NavigationWorld* nav = ready();
  return nav ? nav->crowd()->velocity(crowdId_) : Vec3{};
}

}  // namespace hantu
