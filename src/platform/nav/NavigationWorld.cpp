/*
 * Gathers the scene's static geometry, bakes it through the cache and moves a crowd of agents over
 * the resulting mesh. Baking waits for a dirty flag to be seen by ensureBaked, which also places
 * agents that have no crowd slot, marked by a crowdId_ of -1. Each frame afterUpdate feeds
 * parameters and outside moves to the crowd, steps it and writes positions back. The stamp and
 * position remembered on each agent tell those writes from moves made by other code.
 */
#include "platform/nav/NavigationWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"

namespace hantu {
namespace {

NavAgentParams paramsOf(const NavAgent& a) {
  NavAgentParams p;
  // Non-finite values become 0. Radius and height are also held at 0 or more, while a negative
  // speed passes through.
  p.radius = std::isfinite(a.radius) ? std::max(0.0f, a.radius) : 0.0f;
  p.height = std::isfinite(a.height) ? std::max(0.0f, a.height) : 0.0f;
  p.speed = std::isfinite(a.speed) ? a.speed : 0.0f;
  p.acceleration = std::isfinite(a.acceleration) ? a.acceleration : 0.0f;
  p.stoppingDistance = std::isfinite(a.stoppingDistance) ? a.stoppingDistance : 0.0f;
  p.autoBraking = a.autoBraking;
  return p;
}

float offsetOf(const NavAgent& a) { return std::isfinite(a.baseOffset) ? a.baseOffset : 0.0f; }

// The transform sits baseOffset above the mesh: at y 3 with offset 1 the ground point is y 2.
// writeBack adds the offset again.
Vec3 groundOf(const NavAgent& a) { return a.transform().position() - Vec3{0, offsetOf(a), 0}; }

// The NavSurface that decides for a collider's object, or null.
const NavSurface* surfaceFor(SceneObject& object) {
  // The object's own surface has the last word: a disabled one excludes the collider instead of
  // deferring to a parent, and includeChildren plays no part.
  if (const NavSurface* own = object.getComponent<NavSurface>()) return own->isActiveAndEnabled() ? own : nullptr;
  for (Transform* t = object.transform().parent(); t; t = t->parent()) {
    if (const NavSurface* s = t->object().getComponent<NavSurface>())
      return s->includeChildren && s->isActiveAndEnabled() ? s : nullptr;
  }
  return nullptr;
}

void addCollider(const Collider& c, NavArea area, NavInput& input) {
  const Transform& t = c.transform();
  if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
    const Vec3 h = box->size * 0.5f;
    Vec3 corners[8];
    // The bit order must match addBoxCorners: i = 5 sets bits 0 and 2, giving (+x, -y, +z).
    for (int i = 0; i < 8; ++i)
      corners[i] = t.transformPoint(box->center + Vec3{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
    input.addBoxCorners(corners, area);
  } else if (auto* mesh = dynamic_cast<const MeshCollider*>(&c)) {
    std::vector<Vec3> vertices;
    std::vector<int> triangles;
    mesh->resolvedMesh(vertices, triangles);
    for (Vec3& v : vertices) v = t.transformPoint(v);
    input.addTriangles(vertices, triangles, area);
  }
}

}  // namespace

NavigationWorld::NavigationWorld() = default;
NavigationWorld::~NavigationWorld() {
  // Agents may outlive this object, so their pointers back to it are cleared.
  for (NavAgent* a : agents_) {
    a->crowdId_ = -1;
    a->nav_ = nullptr;
  }
}

NavigationWorld& NavigationWorld::of(World& world) {
  NavigationWorld& nav = world.need<NavigationWorld>();
  nav.world_ = &world;
  return nav;
}

NavCrowdSettings& NavigationWorld::crowdSettings() { return crowd_ ? crowd_->settings() : crowdSettings_; }

// Geometry and baking ----------------------------------------------------------------------

NavInput NavigationWorld::gatherGeometry() const {
  NavInput input;
  if (!world_) return input;
  for (NavGeometry* g : world_->findComponents<NavGeometry>()) {
    if (!g->isActiveAndEnabled()) continue;
    if (!g->collect(input)) Log::warning(g->describe() + ": bad mesh data (indices out of range or positions not finite); left out of the navigation mesh");
  }
  for (Collider* c : world_->findComponents<Collider>()) {
    if (!c->isActiveAndEnabled() || c->isTrigger || c->isRefused() || c->attachedRigidbody()) continue;
    if (c->shapeKind() != ShapeKind::Box && c->shapeKind() != ShapeKind::Mesh) continue;
    if (const NavSurface* s = surfaceFor(c->object()))
      addCollider(*c, s->walkable ? NavArea::Walkable : NavArea::Obstacle, input);
  }
  return input;
}

void NavigationWorld::ensureBaked() {
  // baking_ turns away a nested call made while geometry is being gathered.
  if (!dirty_ || baking_ || !world_) return;
  baking_ = true;
  // Cleared before gathering, so a change flagged during the bake survives for the next call.
  dirty_ = false;
  ++bakes_;
  NavInput input = gatherGeometry();
  NavBakeResult baked;
  // empty() counts triangles only, so obstacle volumes alone do not start a bake.
  if (input.empty())
    baked.error = "no walkable geometry in the scene";
  else
    baked = NavMeshCache::bake(input, bakeSettings_);
  bakeError_ = baked.error;
  if (!baked.mesh) {
    if (!input.empty()) Log::warning("navigation mesh not baked: " + baked.error);
    mesh_.reset();
    // The ids refer to slots in the crowd about to go; at -1 the agents wait for a later bake to
    // place them.
    for (NavAgent* a : agents_) a->crowdId_ = -1;
    crowd_.reset();
  } else if (baked.mesh != mesh_) {
    // Unchanged geometry can get the same mesh back from the cache, and then the crowd is left
    // undisturbed.
    mesh_ = baked.mesh;
    if (crowd_) {
      crowd_->setMesh(mesh_);
      for (NavAgent* a : agents_)
        if (a->crowdId_ >= 0) writeBack(*a);
    } else {
      crowd_ = std::make_unique<NavCrowd>(mesh_, crowdSettings_);
    }
  }
  if (crowd_)
    for (NavAgent* a : agents_)
      if (a->crowdId_ < 0) placeAgent(*a);
  baking_ = false;
}

const NavMesh* NavigationWorld::mesh() {
  ensureBaked();
  return mesh_.get();
}

// Agents -----------------------------------------------------------------------------------

void NavigationWorld::addAgent(NavAgent& agent) {
  if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
  agent.crowdId_ = -1;
  // While dirty, placing is left to ensureBaked, which would otherwise have to move the agent to a
  // new mesh at once.
  if (crowd_ && !dirty_) placeAgent(agent);
}

void NavigationWorld::removeAgent(NavAgent& agent) {
  if (crowd_ && agent.crowdId_ >= 0) crowd_->remove(agent.crowdId_);
  agent.crowdId_ = -1;
  std::erase(agents_, &agent);
}

void NavigationWorld::placeAgent(NavAgent& agent) {
  agent.crowdId_ = crowd_->add(paramsOf(agent));
  crowd_->setStopped(agent.crowdId_, agent.stopped_);
  Transform& t = agent.transform();
  // Recorded even when placing fails, so sync acts only once the object really moves.
  agent.stamp_ = t.changeStamp();
  agent.written_ = t.position();
  agent.wrote_ = true;
  if (crowd_->place(agent.crowdId_, groundOf(agent))) writeBack(agent);
}

void NavigationWorld::sync(NavAgent& agent) {
  ensureBaked();
  if (!crowd_ || agent.crowdId_ < 0) return;
  Transform& t = agent.transform();
  const uint64_t stamp = t.changeStamp();
  if (stamp == agent.stamp_) return;
  agent.stamp_ = stamp;
  const Vec3 p = t.position();
  // A rotation alone (a look-at) leaves the agent where it is.
  if (agent.wrote_ && p == agent.written_) return;
  agent.written_ = p;
  agent.wrote_ = true;
  crowd_->follow(agent.crowdId_, groundOf(agent));
}

void NavigationWorld::writeBack(NavAgent& agent) {
  if (!crowd_ || agent.crowdId_ < 0 || !crowd_->onMesh(agent.crowdId_)) return;
  Transform& t = agent.transform();
  const Vec3 p = crowd_->position(agent.crowdId_) + Vec3{0, offsetOf(agent), 0};
  // Skipping an equal position avoids a needless transform change.
  if (!(t.position() == p)) t.setPosition(p);
  // Stamp and position are read after the write, so the next sync does not mistake it for an
  // outside move.
  agent.stamp_ = t.changeStamp();
  agent.written_ = t.position();
  agent.wrote_ = true;
}

// A body on the agent's object keeps its knock-back, braked at the agent's acceleration, but
// the agent holds its height: gravity must not build up under a body that is never let fall.
void NavigationWorld::holdBody(NavAgent& agent, float dt) {
  if (!crowd_->onMesh(agent.crowdId_)) return;
  Rigidbody* rb = agent.object().getComponent<Rigidbody>();
  if (!rb || rb->isKinematic || !rb->isActiveAndEnabled() || !rb->isInWorld()) return;
  const Vec3 v = rb->velocity();
  Vec3 flat{v.x, 0, v.z};
  const float s = flat.length();
  // Slows by acceleration * dt without reversing: speed 5, acceleration 8 and dt 0.1 scale by 4.2
  // / 5.
  if (s > 0 && agent.acceleration > 0) flat = flat * (std::max(0.0f, s - agent.acceleration * dt) / s);
  if (!(flat == v)) rb->setVelocity(flat);
}

void NavigationWorld::afterUpdate(World& world) {
  world_ = &world;
  ensureBaked();
  if (!crowd_) return;
  const float dt = world.time().deltaTime;
  for (NavAgent* a : agents_) {
    if (a->crowdId_ < 0) continue;
    // Sent every frame, so edits to the agent's fields take effect in this step.
    crowd_->setParams(a->crowdId_, paramsOf(*a));
    sync(*a);
    holdBody(*a, dt);
  }
  crowd_->update(dt);
  for (NavAgent* a : agents_) {
    if (a->crowdId_ < 0 || !crowd_->onMesh(a->crowdId_)) continue;
    if (a->updateRotation && a->angularSpeed > 0 && dt > 0) {
      const Vec3 v = crowd_->velocity(a->crowdId_);
      // Compares squared speed, so below 0.01 units per second the heading is left alone.
      if (v.x * v.x + v.z * v.z > 1e-4f) {
        Transform& t = a->transform();
        const Vec3 f = t.forward();
        constexpr float kDegrees = 57.29578f;
        float turn = (std::atan2(v.x, v.z) - std::atan2(f.x, f.z)) * kDegrees;
        // Takes the short way round: from 170 to -170 degrees is -340, which becomes 20. At
        // angularSpeed 120 and dt 0.1, this frame turns 12 of it.
        turn = std::remainder(turn, 360.0f);
        const float most = a->angularSpeed * dt;
        turn = std::clamp(turn, -most, most);
        if (std::abs(turn) > 1e-4f) t.setRotation(Quat::angleAxis(turn, Vec3::up()) * t.rotation());
      }
    }
    // Comes after the turn so that the recorded stamp covers the rotation too.
    writeBack(*a);
  }
}

void NavigationWorld::componentDestroyed(World&, Component& component) {
  if (auto* a = dynamic_cast<NavAgent*>(&component)) {
    if (std::find(agents_.begin(), agents_.end(), a) != agents_.end()) removeAgent(*a);
    a->nav_ = nullptr;
  }
}

void NavigationWorld::sceneUnloading(World& world) {
  world_ = &world;
  // The agents stay listed and get new slots after the next successful bake.
  for (NavAgent* a : agents_) a->crowdId_ = -1;
  crowd_.reset();
  mesh_.reset();
  dirty_ = true;
}

void NavigationWorld::sceneLoaded(World& world) {
  world_ = &world;
  dirty_ = true;
  // Bakes now instead of leaving it to the first afterUpdate.
  ensureBaked();
}

}  // namespace hantu
