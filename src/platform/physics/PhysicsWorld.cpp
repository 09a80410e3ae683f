/*
 * Runs a Bullet world for the scene's colliders and bodies. Registration gives each a slot that
 * owns its Bullet objects, whose user pointers lead back to the slot. physicsStep reads settings
 * and moved transforms, simulates one step, writes poses back, turns contact manifolds into enter,
 * stay and exit events and calls the hooks last, when poses are final. Transform change stamps
 * tell game-code moves from the step's own writes. Sphere overlaps are answered from a spatial
 * index kept beside Bullet, so indexPlace must follow whenever a shape or its pose changes; rays,
 * sweeps and boxes ask Bullet.
 */
#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/physics/Broadphase.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSlots.h"
#include "platform/physics/Rigidbody.h"

namespace hantu {

namespace {

// Collision contacts count while the shapes are this close; triggers only when they overlap.
constexpr float kContactOffset = 0.01f;
// Contact points are kept from this far apart, so a fast body meets a surface within the step
// that would carry it in (the solver lets a gap close, never go negative), not after.
constexpr float kSpeculativeReach = 0.3f;
// An unbounded ray is cast this far.
constexpr float kFarAway = 100000.0f;

// The mask keeps the shift within 0 to 31, since shifting a 32-bit value by 32 or more is
// undefined; layer 33 lands on layer 1.
uint32_t bit(int layer) { return 1u << (layer & 31); }

bool finite(float f) { return std::isfinite(f); }

// What the collider index files a collider under: its object's tag, hashed (FNV-1a). Equal
// keys of different tags only cost the query a look at the object.
uint32_t tagKey(std::string_view tag) {
  uint32_t h = 2166136261u;
  for (unsigned char c : tag) h = (h ^ c) * 16777619u;
  return h;
}


// The user pointer is untyped, so the tag is checked before the cast. An object with neither tag,
// such as the query box in overlapBox, gives null here and in colliderOf.
BodySlot* bodyOf(const btCollisionObject* o) {
  return o && o->getUserIndex() == kBodyTag ? static_cast<BodySlot*>(o->getUserPointer()) : nullptr;
}
ColliderSlot* colliderOf(const btCollisionObject* o) {
  return o && o->getUserIndex() == kColliderTag ? static_cast<ColliderSlot*>(o->getUserPointer()) : nullptr;
}

// Surfaces facing up less than this (about 50 degrees from level) are walls.
constexpr float kStandable = 0.64f;

// Bullet asks about every contact point it makes for a body that slides on walls.
bool wallFriction(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int, const btCollisionObjectWrapper* w1,
                  int, int) {
  // The sliding body may be on either side, so both are tried, with the normal flipped for side 1.
  // On a 45 degree slope up is about 0.71 and friction stays; at 60 degrees it is 0.5 and friction
  // goes. A ceiling gives -1 and loses friction too, as does the contact with something resting on
  // top of a sliding body.
  for (int side = 0; side < 2; ++side) {
    const BodySlot* b = bodyOf((side ? w1 : w0)->getCollisionObject());
    // Bullet's normal points toward body 0: the surface as the body sees it.
    const float up = float(side ? -cp.m_normalWorldOnB.y() : cp.m_normalWorldOnB.y());
    if (b && b->slidesOnWalls && up < kStandable) cp.m_combinedFriction = 0;
  }
  return true;
}

bool gone(const SceneObject& o) { return o.isDestroyRequested() || !o.activeInHierarchy(); }

// A lone solid has Bullet's body placed at the shape itself, so body space is already shape space;
// only a compound's child needs its local place undone as well.
btVector3 toShapeFrame(const ColliderSlot& s, const btVector3& world) {
  if (s.own) return s.own->getWorldTransform().invXform(world);
  btVector3 inBody = s.body->body->getWorldTransform().invXform(world);
  return s.body->compound ? s.local.invXform(inBody) : inBody;
}

// Closest point on triangle abc to p (Ericson, Real-Time Collision Detection, 5.1.5).
btVector3 closestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c) {
  btVector3 ab = b - a, ac = c - a, ap = p - a;
  btScalar d1 = ab.dot(ap), d2 = ac.dot(ap);
  // Corners and edges are tried first, and the face is what remains. With a (0, 0, 0), b (1, 0,
  // 0), c (0, 1, 0) and p (0.5, -1, 0), d1 is 0.5 and d3 is -0.5, neither a nor b claims p, vc is
  // -1, and edge ab returns (0.5, 0, 0).
  if (d1 <= 0 && d2 <= 0) return a;
  btVector3 bp = p - b;
  btScalar d3 = ab.dot(bp), d4 = ac.dot(bp);
  if (d3 >= 0 && d4 <= d3) return b;
  btScalar vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  btVector3 cp = p - c;
  btScalar d5 = ab.dot(cp), d6 = ac.dot(cp);
  if (d6 >= 0 && d5 <= d6) return c;
  btScalar vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  btScalar va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  // va, vb and vc are in proportion to the weights of a, b and c; dividing by their sum makes the
  // weights add up to 1, so only two need applying from a.
  btScalar denom = 1 / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

struct SphereTriangleTest : btTriangleCallback {
  btVector3 center;
  btScalar radius2 = 0;
  bool hit = false;
  void processTriangle(btVector3* t, int, int) override {
    if (!hit && (closestOnTriangle(center, t[0], t[1], t[2]) - center).length2() <= radius2) hit = true;
  }
};

}  // namespace

Transform& Collision::transform() const { return rigidbody ? rigidbody->transform() : object->transform(); }

// Pair filtering -------------------------------------------------------------------------------

// Each proxy carries its layers as its filter group and the layers they collide with as its
// mask (addToBullet), so most refused pairs (a thousand coins in one heap) are told apart from
// the proxies alone, before the slots are looked up.
struct LayerFilter : btOverlapFilterCallback {
  const PhysicsWorld* world = nullptr;
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    // One direction is enough because the collision matrix is symmetric: ignoreLayerCollision
    // writes both rows.
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
    return world->needPair(static_cast<const btCollisionObject*>(p0->m_clientObject),
                           static_cast<const btCollisionObject*>(p1->m_clientObject));
  }
};

// Children of a compound carry their own layer; Bullet asks before it tests a child.
struct ChildPairFilter {
  static bool allow(const btCollisionShape* a, const btCollisionShape* b) {
    auto* sa = static_cast<const ColliderSlot*>(a->getUserPointer());
    auto* sb = static_cast<const ColliderSlot*>(b->getUserPointer());
    // A shape without a slot, such as the box of an overlapBox query, is let through, as are
    // shapes of different worlds: the callback is global to Bullet, and one world's matrix has no
    // say over another's shapes.
    if (!sa || !sb || sa->world != sb->world) return true;
    return sa->world->layersCollide(sa->layer, sb->layer);
  }
};

bool PhysicsWorld::needPair(const btCollisionObject* a, const btCollisionObject* b) const {
  BodySlot* ba = bodyOf(a);
  BodySlot* bb = bodyOf(b);
  ColliderSlot* ca = colliderOf(a);
  ColliderSlot* cb = colliderOf(b);
  if ((!ba && !ca) || (!bb && !cb)) return false;
  // A trigger carried by a body answers for that body, so it never pairs with the body's own
  // solids or its other triggers.
  if (ca) ba = ca->body;
  if (cb) bb = cb->body;
  if (ba && ba == bb) return false;
  uint32_t la = ca ? bit(ca->layer) : ba->layerBits;
  uint32_t lb = cb ? bit(cb->layer) : bb->layerBits;
  if (!la || !lb) return false;
  bool triggerA = ca && ca->trigger, triggerB = cb && cb->trigger;
  if (triggerA || triggerB) {
    if (!ba && !bb) return false;  // trigger calls need a body on one side
  } else {
    // Here a collider object is static geometry, so only a non-kinematic body counts as dynamic.
    // Static or kinematic on both sides leaves nothing the solver could push. A trigger pair,
    // above, is content with any body, kinematic or not.
    bool dynamicA = !ca && !ba->kinematic, dynamicB = !cb && !bb->kinematic;
    if (!dynamicA && !dynamicB) return false;
  }
  // Clearing the lowest set bit each round visits just the layers present: la of 40 (layers 3 and
  // 5) reads row 3, then row 5.
  for (uint32_t bits = la; bits; bits &= bits - 1)
    if (collides_[__builtin_ctz(bits)] & lb) return true;
  return false;
}

void PhysicsWorld::addToBullet(btCollisionObject* object, uint32_t layers) {
  uint32_t meets = 0;
  // The mask is the union of the rows of all its layers. Bullet keeps both numbers with the proxy
  // from here on, so a later change of layers or matrix needs the object to be added again, as
  // rebuildBody and readdEverything do.
  for (uint32_t bits = layers; bits; bits &= bits - 1) meets |= collides_[__builtin_ctz(bits)];
  const int group = static_cast<int>(layers), mask = static_cast<int>(meets);
  if (auto* body = btRigidBody::upcast(object))
    bullet_->addRigidBody(body, group, mask);
  else
    bullet_->addCollisionObject(object, group, mask);
}

bool PhysicsWorld::layersCollide(int a, int b) const {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
  return (collides_[a] & bit(b)) != 0;
}

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
    Log::warning("ignoreLayerCollision: layers " + std::to_string(a) + " and " + std::to_string(b) +
                 " must be within 0..31");
    return;
  }
  // Both rows are written alike, so comparing row a alone shows whether anything changed. A call
  // that changes nothing leaves matrixDirty_ as it was and saves re-adding every object at the
  // next step.
  uint32_t before = collides_[a];
  if (ignore) {
    collides_[a] &= ~bit(b);
    collides_[b] &= ~bit(a);
  } else {
    collides_[a] |= bit(b);
    collides_[b] |= bit(a);
  }
  if (collides_[a] != before) matrixDirty_ = true;
}

// Set-up -------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() {
  for (uint32_t& row : collides_) row = kAllLayers;
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  // With this flag Bullet would scale the breaking distance by the size of the shapes, and small
  // ones would drop the distant points that kSpeculativeReach is there to keep.
  dispatcher_->setDispatcherFlags(dispatcher_->getDispatcherFlags() &
                                  ~btCollisionDispatcher::CD_USE_RELATIVE_CONTACT_BREAKING_THRESHOLD);
  gContactBreakingThreshold = kSpeculativeReach;
  // This hook, like the threshold above and the two compound callbacks below, is a global in
  // Bullet, shared by every world in the process, so the functions get no world and find their
  // slots through user pointers.
  gContactAddedCallback = &wallFriction;
  broadphase_ = std::make_unique<Broadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  bullet_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  // Gravity and drag are applied by this class, with the engine's rules.
  bullet_->setGravity(btVector3(0, 0, 0));
  // Static geometry only changes place when we say so (placeOwnObject).
  bullet_->setForceUpdateAllAabbs(false);
  filter_ = std::make_unique<LayerFilter>();
  filter_->world = this;
  bullet_->getPairCache()->setOverlapFilterCallback(filter_.get());
  emptyShape_ = std::make_unique<btEmptyShape>();
  gCompoundChildShapePairCallback = &ChildPairFilter::allow;
  gCompoundCompoundChildShapePairCallback = &ChildPairFilter::allow;
  events_.reserve(256);
  points_.reserve(1024);
}

PhysicsWorld::~PhysicsWorld() {
  // Components may outlive us (the world frees subsystems before objects): unhook them.
  for (ColliderSlot* s : colliders_) {
    // The slots own the Bullet objects and shapes, so everything leaves the Bullet world here
    // before the slots are deleted further down.
    if (s->own) bullet_->removeCollisionObject(s->own.get());
    s->component->slot_ = nullptr;
  }
  for (BodySlot* b : bodies_) {
    if (b->inWorld) bullet_->removeRigidBody(b->body.get());
    b->component->slot_ = nullptr;
  }
  for (ColliderSlot* s : colliders_) delete s;
  for (BodySlot* b : bodies_) delete b;
  // Goes ahead of the other members, because it holds raw pointers to the dispatcher, broadphase
  // and solver.
  bullet_.reset();
}

void PhysicsWorld::setGravity(Vec3 g) {
  if (!g.isFinite()) {
    Log::warning("physics: gravity " + text(g) + " refused: not a finite vector");
    return;
  }
  gravity_ = g;
}

// Registration ----------------------------------------------------------------------------------

Rigidbody* PhysicsWorld::owningBody(Collider& c, const Rigidbody* excluded) const {
  // Walks from the collider's object to the root, so the nearest registered body wins. A body
  // without a slot is passed over and the search goes on above it.
  for (Transform* t = &c.transform(); t; t = t->parent())
    for (const auto& comp : t->object().components()) {
      auto* rb = dynamic_cast<Rigidbody*>(comp.get());
      if (rb && rb != excluded && rb->slot_) return rb;
    }
  return nullptr;
}

void PhysicsWorld::applyShapeLayer(ColliderSlot& s) { s.shape->setUserPointer(&s); }

void PhysicsWorld::addCollider(Collider& c) {
  if (c.slot_) return;
  SceneObject& o = c.object();
  Vec3 ls = o.transform().lossyScale();
  // Shape sizes must be positive, so a mirrored object uses its size without the sign: (-2, 1, 1)
  // becomes (2, 1, 1).
  Vec3 scale{std::fabs(ls.x), std::fabs(ls.y), std::fabs(ls.z)};
  if (!scale.isFinite() || scale.x == 0 || scale.y == 0 || scale.z == 0) {
    Log::designerError(c.describe() + ": object scale " + text(ls) + " gives a degenerate shape; the collider is left out");
    return;
  }
  Rigidbody* rb = owningBody(c, nullptr);
  if (rb && c.shapeKind() == ShapeKind::Mesh) {
    Log::designerError(c.describe() + ": a mesh collider is static level geometry and cannot belong to the body on '" +
                       rb->object().path() + "'; the collider is left out");
    return;
  }
  std::unique_ptr<btCollisionShape> shape(c.createShape(scale));
  if (!shape) return;
  auto* s = new ColliderSlot;
  s->component = &c;
  s->object = &o;
  s->world = this;
  s->serial = nextSerial_++;
  s->layer = o.layer();
  s->trigger = c.isTrigger;
  s->kind = int(c.shapeKind());
  s->scale = scale;
  s->shape = std::move(shape);
  applyShapeLayer(*s);
  // colliders_ and indexEntries_ run in parallel and s->index addresses both. They must be filled
  // before the collider is attached or made static, because placing it goes through indexPlace,
  // which reads its entry.
  s->index = colliders_.size();
  colliders_.push_back(s);
  indexEntries_.push_back(SpatialIndex::kNone);
  c.slot_ = s;
  if (rb) {
    attachToBody(*s, *rb->slot_);
    // Solids change the body's shape, inertia and layers; a trigger has a Bullet object of its own
    // and leaves the body as it is.
    if (!s->trigger) rebuildBody(*rb->slot_);
  } else {
    makeStatic(*s);
  }
}

void PhysicsWorld::placeOwnObject(ColliderSlot& s) {
  Transform& t = s.object->transform();
  Vec3 p = t.transformPoint(s.component->shapeCenter());
  Quat q = t.rotation();
  if (!p.isFinite() || !q.isFinite()) {
    Log::warning(s.component->describe() + ": non-finite placement " + text(p) + " refused; the collider stays where it was");
  } else {
    s.own->setWorldTransform(btTransform(toBt(q), toBt(p)));
  }
  // Stamped even after a refusal, so a bad placement is reported once for each change, not on
  // every step.
  s.stamp = t.changeStamp();
  indexPlace(s);
}

void PhysicsWorld::makeStatic(ColliderSlot& s) {
  s.body = nullptr;
  s.own = std::make_unique<btCollisionObject>();
  s.own->setCollisionShape(s.shape.get());
  s.own->setUserPointer(&s);
  s.own->setUserIndex(kColliderTag);
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  s.own->setCollisionFlags(flags);
  s.own->setFriction(0.5f);
  // Placed before it is added, so the broadphase files it at its real position.
  placeOwnObject(s);
  addToBullet(s.own.get(), bit(s.layer));
  // Asleep like Bullet's own static bodies, so resting bodies on it can sleep too.
  s.own->setActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::attachToBody(ColliderSlot& s, BodySlot& body) {
  s.body = &body;
  if (s.trigger) {
    s.own = std::make_unique<btCollisionObject>();
    s.own->setCollisionShape(s.shape.get());
    s.own->setUserPointer(&s);
    s.own->setUserIndex(kColliderTag);
    // Kinematic, because its scene object carries it and forces never do; without contact response
    // it reports overlaps and pushes nothing.
    s.own->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    placeOwnObject(s);
    addToBullet(s.own.get(), bit(s.layer));
    body.triggers.push_back(&s);
  } else {
    Transform& bt = body.object->transform();
    Transform& ct = s.object->transform();
    // The solid's place is kept relative to the body in position and rotation only; scale is
    // already in the shape. With an unturned body at (0, 5, 0) and the shape's centre at (0, 6,
    // 0), origin is (0, 1, 0). Callers run rebuildBody once after attaching, which is when Bullet
    // sees the solid.
    Quat inv = bt.rotation().inverse();
    Vec3 origin = inv * (ct.transformPoint(s.component->shapeCenter()) - bt.position());
    Quat rot = inv * ct.rotation();
    if (!origin.isFinite() || !rot.isFinite()) {
      origin = {};
      rot = {};
    }
    s.local = btTransform(toBt(rot), toBt(origin));
    body.solids.push_back(&s);  // indexed by rebuildBody, which decides the shape's frame
  }
}

// Takes the collider out of Bullet, the index and its body but keeps the slot and serial, so
// addBody can attach it again and its contact pairs keep their keys. The body uses the shape until
// rebuildBody has run, hence the slot may be destroyed only after this.
void PhysicsWorld::detach(ColliderSlot& s) {
  indexRemove(s);
  if (s.own) {
    bullet_->removeCollisionObject(s.own.get());
    s.own.reset();
  }
  if (s.moved) {
    std::erase(movedStatics_, &s);
    s.moved = false;
  }
  if (BodySlot* b = s.body) {
    s.body = nullptr;
    if (s.trigger) {
      std::erase(b->triggers, &s);
    } else {
      std::erase(b->solids, &s);
      rebuildBody(*b);
    }
  }
}

void PhysicsWorld::destroyColliderSlot(ColliderSlot* s) {
  ++removals_;
  indexRemove(*s);
  ColliderSlot* last = colliders_.back();
  // The last slot moves into the gap, so removal costs the same however many there are. Removing
  // index 1 of 5 puts slot 4 at index 1; its index entry must be copied before last->index is
  // overwritten, since that still names its old place. Removing the last slot copies it onto
  // itself.
  colliders_[s->index] = last;
  indexEntries_[s->index] = indexEntries_[last->index];
  last->index = s->index;
  colliders_.pop_back();
  indexEntries_.pop_back();
  s->component->slot_ = nullptr;
  delete s;
}

void PhysicsWorld::removeCollider(Collider& c) {
  ColliderSlot* s = c.slot_;
  if (!s) return;
  detach(*s);
  destroyColliderSlot(s);
}

// The new slot gets a new serial, so a touch that was going on ends without an exit call and is
// reported as an enter again.
void PhysicsWorld::rebuildCollider(Collider& c) {
  removeCollider(c);
  if (c.isActiveAndEnabled() && !c.isRefused()) addCollider(c);
}

void PhysicsWorld::addBodyToWorld(BodySlot& b) {
  btRigidBody* body = b.body.get();
  int flags = body->getCollisionFlags();
  if (b.kinematic) {
    body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    body->setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    // Forced, because Bullet's plain setActivationState does not leave DISABLE_DEACTIVATION, and a
    // body that stops being kinematic must become able to sleep.
    body->forceActivationState(ACTIVE_TAG);
  }
  addToBullet(body, b.layerBits);
  // Gravity is added in beforeSimulation, so Bullet's own must stay at zero or it would count
  // twice.
  body->setGravity(btVector3(0, 0, 0));
  b.inWorld = true;
}

void PhysicsWorld::removeBodyFromWorld(BodySlot& b) {
  if (!b.inWorld) return;
  bullet_->removeRigidBody(b.body.get());
  b.inWorld = false;
}

void PhysicsWorld::rebuildBody(BodySlot& b) {
  bool wasIn = b.inWorld;
  // Out of the world while shape, mass and layers change: Bullet fixes the filter group and mask
  // when a body is added.
  removeBodyFromWorld(b);
  btRigidBody* body = b.body.get();
  btCollisionShape* shape = emptyShape_.get();
  b.layerBits = 0;
  for (ColliderSlot* s : b.solids) b.layerBits |= bit(s->layer);
  // One solid is the body's shape itself, with Bullet's body placed at the shape (a capsule
  // whose base is at the object's origin turns about its middle). Several make a compound in
  // the object's frame: Bullet tests a compound's children only once their boxes touch, too
  // late for the contacts that stop a fast body at a surface.
  const btTransform objectPlace = b.body->getWorldTransform() * b.offset.inverse();
  // objectPlace above is worked out with the old offset, so it is the object's own pose and
  // survives the change of frame. A lone capsule centred at (0, 1, 0) on an unturned object at (3,
  // 0, 0) puts Bullet's body at (3, 1, 0); adding a second solid brings it back to (3, 0, 0).
  const bool single = b.solids.size() == 1;
  b.offset = single ? b.solids[0]->local : btTransform::getIdentity();
  body->setWorldTransform(objectPlace * b.offset);
  body->setInterpolationWorldTransform(objectPlace * b.offset);
  if (b.solids.empty()) {
    b.compound.reset();
  } else if (single) {
    b.compound.reset();
    shape = b.solids[0]->shape.get();
  } else {
    auto compound = std::make_unique<btCompoundShape>(true, int(b.solids.size()));
    // Children are added in the order of solids, because resolveCollider turns Bullet's child
    // index straight into an index there.
    for (ColliderSlot* s : b.solids) compound->addChildShape(s->local, s->shape.get());
    b.compound = std::move(compound);
    shape = b.compound.get();
  }
  body->setCollisionShape(shape);
  b.slidesOnWalls = std::any_of(b.solids.begin(), b.solids.end(), [](const ColliderSlot* s) { return s->component->slidesOnWalls; });
  body->setCollisionFlags(b.slidesOnWalls ? body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK
                                          : body->getCollisionFlags() & ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  btVector3 inertia(0, 0, 0);
  if (b.kinematic) {
    // Zero mass makes the body immovable for the solver while it still pushes others.
    body->setMassProps(0, inertia);
  } else {
    // The empty shape gives no inertia to work from, so one is made up; a mass of 10 gets 1 about
    // each axis.
    if (b.solids.empty())
      inertia = btVector3(1, 1, 1) * (0.1f * b.mass);  // a half-metre ball's worth
    else
      shape->calculateLocalInertia(b.mass, inertia);
    body->setMassProps(b.mass, inertia);
  }
  // A factor of 0 stops the solver from changing that axis: freeze 2 (position y) gives a linear
  // factor of (1, 0, 1).
  btVector3 linear(b.freeze & 1 ? 0 : 1, b.freeze & 2 ? 0 : 1, b.freeze & 4 ? 0 : 1);
  btVector3 angular(b.freeze & 8 ? 0 : 1, b.freeze & 16 ? 0 : 1, b.freeze & 32 ? 0 : 1);
  body->setLinearFactor(linear);
  body->setAngularFactor(angular);
  body->updateInertiaTensor();
  if (wasIn) addBodyToWorld(b);
  // Each solid's world frame depends on the offset and the compound, both possibly new, so the
  // index entries are placed again.
  for (ColliderSlot* s : b.solids) indexPlace(*s);
}

namespace {
uint8_t freezeBits(const Rigidbody& rb) {
  return uint8_t((rb.freezePositionX ? 1 : 0) | (rb.freezePositionY ? 2 : 0) | (rb.freezePositionZ ? 4 : 0) |
                 (rb.freezeRotationX ? 8 : 0) | (rb.freezeRotationY ? 16 : 0) | (rb.freezeRotationZ ? 32 : 0));
}
}  // namespace

void PhysicsWorld::addBody(Rigidbody& rb) {
  if (rb.slot_) return;
  auto* b = new BodySlot;
  b->component = &rb;
  b->object = &rb.object();
  b->mass = rb.mass;
  b->drag = rb.drag;
  b->angularDrag = rb.angularDrag;
  b->kinematic = rb.isKinematic;
  b->freeze = freezeBits(rb);
  // No motion state is given: this class copies poses itself, in through teleportBody and out in
  // afterSimulation.
  btRigidBody::btRigidBodyConstructionInfo info(b->mass, nullptr, emptyShape_.get());
  info.m_linearSleepingThreshold = 0.1f;
  info.m_angularSleepingThreshold = 0.1f;
  info.m_friction = 0.5f;
  b->body = std::make_unique<btRigidBody>(info);
  b->body->setUserPointer(b);
  b->body->setUserIndex(kBodyTag);
  Transform& t = b->object->transform();
  Vec3 p = t.position();
  Quat q = t.rotation();
  if (p.isFinite() && q.isFinite()) {
    btTransform x(toBt(q), toBt(p));
    b->body->setWorldTransform(x);
    b->body->setInterpolationWorldTransform(x);
  }
  b->stamp = t.changeStamp();
  // A body taken out and added again goes on with the speed removeBody stored for it.
  b->body->setLinearVelocity(toBt(rb.velocity_));
  b->body->setAngularVelocity(toBt(rb.angularVelocity_));
  b->index = bodies_.size();
  bodies_.push_back(b);
  // Set before the search below, because owningBody only counts bodies that have a slot.
  rb.slot_ = b;

  // Colliders already registered below this body now belong to it.
  std::vector<ColliderSlot*> adopted;
  auto adopt = [&](auto& self, SceneObject& o) -> void {
    for (const auto& comp : o.components())
      if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->slot_ && owningBody(*c, nullptr) == &rb)
        adopted.push_back(c->slot_);
    for (SceneObject* child : o.transform().children()) {
      Rigidbody* inner = child->getComponent<Rigidbody>();
      // A child with a registered body of its own owns what lies under it, so the whole branch is
      // skipped.
      if (inner && inner->slot_) continue;
      self(self, *child);
    }
  };
  adopt(adopt, *b->object);
  for (ColliderSlot* s : adopted) {
    if (s->component->shapeKind() == ShapeKind::Mesh) {
      Log::designerError(s->component->describe() + ": a mesh collider is static level geometry and cannot belong to the body on '" +
                         b->object->path() + "'; the collider is left out");
      detach(*s);
      destroyColliderSlot(s);
      continue;
    }
    // Ends its life as static geometry or as part of a body further up, which is rebuilt without
    // the solid. This body is rebuilt once after the loop, not for each solid.
    detach(*s);
    attachToBody(*s, *b);
  }
  rebuildBody(*b);
  addBodyToWorld(*b);
}

void PhysicsWorld::removeBody(Rigidbody& rb) {
  BodySlot* b = rb.slot_;
  if (!b) return;
  ++removals_;
  rb.velocity_ = fromBt(b->body->getLinearVelocity());
  rb.angularVelocity_ = fromBt(b->body->getAngularVelocity());
  removeBodyFromWorld(*b);
  std::vector<ColliderSlot*> owned = b->solids;
  owned.insert(owned.end(), b->triggers.begin(), b->triggers.end());
  for (ColliderSlot* s : owned) {
    // Every owned collider is cut loose before the second loop places any again, so none is left
    // pointing at the body being removed.
    indexRemove(*s);
    if (s->own) {
      bullet_->removeCollisionObject(s->own.get());
      s->own.reset();
    }
    s->body = nullptr;
  }
  b->solids.clear();
  b->triggers.clear();
  rb.slot_ = nullptr;
  BodySlot* last = bodies_.back();
  bodies_[b->index] = last;
  last->index = b->index;
  bodies_.pop_back();

  // Colliders that stay in the scene fall to the next body up, or become static.
  std::vector<BodySlot*> touched;
  for (ColliderSlot* s : owned) {
    Collider& c = *s->component;
    if (!c.enabled() || gone(c.object())) {
      destroyColliderSlot(s);
      continue;
    }
    if (Rigidbody* next = owningBody(c, &rb)) {
      attachToBody(*s, *next->slot_);
      if (std::find(touched.begin(), touched.end(), next->slot_) == touched.end()) touched.push_back(next->slot_);
    } else {
      makeStatic(*s);
    }
  }
  for (BodySlot* t : touched) rebuildBody(*t);
  delete b;
}

void PhysicsWorld::componentDestroyed(World&, Component& component) {
  if (auto* c = dynamic_cast<Collider*>(&component))
    removeCollider(*c);
  else if (auto* rb = dynamic_cast<Rigidbody*>(&component))
    removeBody(*rb);
}

void PhysicsWorld::wake(BodySlot& slot) { slot.body->activate(true); }

void PhysicsWorld::readdEverything() {
  // New filter rules only apply to pairs Bullet finds afresh.
  for (ColliderSlot* s : colliders_)
    if (s->own) {
      // Static colliders and triggers get their sleep state back. Dynamic bodies do not:
      // addBodyToWorld makes them active, so a changed matrix wakes them.
      int state = s->own->getActivationState();
      bullet_->removeCollisionObject(s->own.get());
      addToBullet(s->own.get(), bit(s->layer));
      s->own->forceActivationState(state);
    }
  for (BodySlot* b : bodies_)
    if (b->inWorld) {
      removeBodyFromWorld(*b);
      addBodyToWorld(*b);
    }
  matrixDirty_ = false;
}

// The step ----------------------------------------------------------------------------------------

bool PhysicsWorld::readBodySettings(BodySlot& b) {
  // Fields may be written directly by game code, so each is compared with the value last applied.
  // A bad value is overwritten with the old one, which also keeps the warning to one per write;
  // NaN differs from everything and so is caught here.
  Rigidbody& rb = *b.component;
  bool rebuild = false;
  if (rb.mass != b.mass) {
    if (finite(rb.mass) && rb.mass > 0) {
      b.mass = rb.mass;
      rebuild = true;
    } else {
      Log::warning(rb.describe() + ": mass " + num(rb.mass) + " refused; it stays " + num(b.mass));
      rb.mass = b.mass;
    }
  }
  if (rb.drag != b.drag) {
    if (finite(rb.drag) && rb.drag >= 0) {
      // Drag is used straight from the slot in beforeSimulation, so unlike mass, kinematic and
      // freeze it needs no rebuild.
      b.drag = rb.drag;
    } else {
      Log::warning(rb.describe() + ": drag " + num(rb.drag) + " refused; it stays " + num(b.drag));
      rb.drag = b.drag;
    }
  }
  if (rb.angularDrag != b.angularDrag) {
    if (finite(rb.angularDrag) && rb.angularDrag >= 0) {
      b.angularDrag = rb.angularDrag;
    } else {
      Log::warning(rb.describe() + ": angular drag " + num(rb.angularDrag) + " refused; it stays " +
                   num(b.angularDrag));
      rb.angularDrag = b.angularDrag;
    }
  }
  if (rb.isKinematic != b.kinematic) {
    b.kinematic = rb.isKinematic;
    rebuild = true;
  }
  uint8_t freeze = freezeBits(rb);
  if (freeze != b.freeze) {
    b.freeze = freeze;
    rebuild = true;
  }
  if (rebuild) {
    rebuildBody(b);
    b.body->activate(true);
  }
  return rebuild;
}

void PhysicsWorld::teleportBody(BodySlot& b) {
  Transform& t = b.object->transform();
  Vec3 p = t.position();
  Quat q = t.rotation();
  b.stamp = t.changeStamp();
  if (!p.isFinite() || !q.isFinite()) {
    Log::warning(b.component->describe() + ": non-finite placement " + text(p) + " refused; the body stays where it was");
    return;
  }
  const btTransform x = btTransform(toBt(q), toBt(p)) * b.offset;
  b.body->setWorldTransform(x);
  // A kinematic body keeps its previous placement there, so Bullet gives it the velocity of
  // the move and it pushes what it meets.
  if (!b.kinematic) b.body->setInterpolationWorldTransform(x);
  b.body->activate(true);
  for (ColliderSlot* s : b.solids) indexPlace(*s);
}

void PhysicsWorld::beforeSimulation(float dt) {
  const btVector3 g = toBt(gravity_);
  for (size_t i = 0; i < bodies_.size(); ++i) {
    BodySlot& b = *bodies_[i];
    Rigidbody& rb = *b.component;
    // The order matters: settings and a teleport can wake the body, and activeBefore must be read
    // after both, since afterSimulation uses it to decide whose poses to write back.
    readBodySettings(b);
    if (b.object->transform().changeStamp() != b.stamp) teleportBody(b);
    btRigidBody* body = b.body.get();
    b.activeBefore = body->isActive();
    if (!b.kinematic && b.activeBefore) {
      btVector3 v = body->getLinearVelocity();
      btVector3 w = body->getAngularVelocity();
      // A force of 10 on a mass of 2 over a step of 0.02 adds 0.1 to the speed; the acceleration
      // part skips the mass.
      v += toBt(rb.pendingForce_ / b.mass + rb.pendingAcceleration_) * dt;
      if (rb.useGravity) v += g * dt;
      // Dividing keeps drag stable at any strength: drag 50 with a step of 0.02 halves the speed,
      // and no drag of 0 or more can turn it round, as subtracting drag * dt could.
      v *= 1 / (1 + b.drag * dt);
      w *= 1 / (1 + b.angularDrag * dt);
      // Forces and gravity were added without regard to frozen axes; the factors clear those.
      v *= body->getLinearFactor();
      w *= body->getAngularFactor();
      body->setLinearVelocity(v);
      body->setAngularVelocity(w);
    }
    // Cleared for sleeping and kinematic bodies too, so forces they could not use do not pile up.
    rb.pendingForce_ = {};
    rb.pendingAcceleration_ = {};
    // Includes this step's forces and drag but not yet the solver's answer, so a collision hook
    // can see how fast the body arrived.
    b.preStepVelocity = fromBt(body->getLinearVelocity());
    placeCarriedTriggers(b);
  }
  // Static geometry moved by game code: put it in place and let it meet sleeping bodies once.
  for (ColliderSlot* s : colliders_) {
    if (s->body || s->object->transform().changeStamp() == s->stamp) continue;
    Vec3 ls = s->object->transform().lossyScale();
    Vec3 scale{std::fabs(ls.x), std::fabs(ls.y), std::fabs(ls.z)};
    // A new size needs a new shape. A zero or non-finite scale keeps the shape from before.
    if (scale.isFinite() && scale.x > 0 && scale.y > 0 && scale.z > 0 && !(scale == s->scale)) {
      if (btCollisionShape* shape = s->component->createShape(scale)) {
        s->shape.reset(shape);
        applyShapeLayer(*s);
        s->own->setCollisionShape(shape);
        s->scale = scale;
      }
    }
    placeOwnObject(*s);
    // Automatic box updates for sleeping objects are switched off in the constructor, so the move
    // must be passed on by hand.
    bullet_->updateSingleAabb(s->own.get());
    // Asleep, it would not be tested against the sleeping bodies it touches. movedStatics_ lets
    // afterSimulation put it back to sleep, and the flag keeps it to one entry per collider.
    s->own->forceActivationState(ACTIVE_TAG);
    if (!s->moved) {
      s->moved = true;
      movedStatics_.push_back(s);
    }
  }
}

// A body's triggers are objects of their own that go where their scene objects are: with the
// body, and with whatever moves them on it (a turning model, an animated bone).
void PhysicsWorld::placeCarriedTriggers(BodySlot& b) {
  const bool awake = b.body->isActive();
  for (ColliderSlot* s : b.triggers) {
    const bool moved = s->object->transform().changeStamp() != s->stamp;
    if (moved) placeOwnObject(*s);
    // Moved on a sleeping body: awake for this step, so it meets what is there now.
    s->own->setActivationState(awake || moved ? ACTIVE_TAG : ISLAND_SLEEPING);
    if (moved && !awake) bullet_->updateSingleAabb(s->own.get());
  }
}

void PhysicsWorld::afterSimulation() {
  for (BodySlot* b : bodies_) {
    // Bullet moves only bodies that were awake during the step.
    const bool moved = b->activeBefore || b->body->isActive();
    if (moved)
      for (ColliderSlot* s : b->solids) indexPlace(*s);
    // A kinematic body takes its pose from the transform, so nothing is written back to it.
    if (b->kinematic || !moved) continue;
    // Undoes the offset: an unturned Bullet body at (3, 1, 0) with offset (0, 1, 0) puts the
    // object at (3, 0, 0).
    const btTransform x = b->body->getWorldTransform() * b->offset.inverse();
    Transform& t = b->object->transform();
    t.setPositionAndRotation(fromBt(x.getOrigin()), fromBt(x.getRotation()));
    // Stamped after the write; otherwise the next step would take this move for a teleport.
    b->stamp = t.changeStamp();
  }
  for (ColliderSlot* s : movedStatics_) {
    s->own->forceActivationState(ISLAND_SLEEPING);
    s->moved = false;
  }
  movedStatics_.clear();
}

// Brings moves made since the last step into Bullet and the index without simulating, so a query
// finds things where they are now. The broadphase boxes are updated by hand, because Bullet
// otherwise refreshes them only during a step.
void PhysicsWorld::syncTransforms() {
  for (BodySlot* b : bodies_) {
    if (b->object->transform().changeStamp() == b->stamp) continue;
    teleportBody(*b);
    if (b->inWorld) bullet_->updateSingleAabb(b->body.get());
  }
  for (BodySlot* b : bodies_)
    for (ColliderSlot* s : b->triggers) {
      if (s->object->transform().changeStamp() == s->stamp) continue;
      placeOwnObject(*s);
      bullet_->updateSingleAabb(s->own.get());
    }
  for (ColliderSlot* s : colliders_) {
    if (s->body || s->object->transform().changeStamp() == s->stamp) continue;
    placeOwnObject(*s);
    bullet_->updateSingleAabb(s->own.get());
  }
}

void PhysicsWorld::physicsStep(World& world) {
  if (matrixDirty_) readdEverything();
  float dt = world.time().fixedDeltaTime;
  // Written this way round so that NaN is refused as well.
  if (!(dt > 0)) return;
  beforeSimulation(dt);
  // One internal step of exactly dt, no interpolation.
  bullet_->stepSimulation(dt, 0);
  // Raised before collectContacts, which marks the pairs seen in this step with the number and
  // takes the rest for ended.
  ++stepCount_;
  afterSimulation();
  collectContacts();
  deliverContacts();
}

// Contacts ----------------------------------------------------------------------------------------

ColliderSlot* PhysicsWorld::resolveCollider(const btCollisionObject* object, int childIndex) const {
  // A collider with its own object is its own answer, and childIndex, which for a mesh is a
  // triangle, is not looked at. For a body without a compound the index is ignored too; in a
  // compound an index outside the solids, such as -1, gives null.
  if (ColliderSlot* s = colliderOf(object)) return s;
  BodySlot* b = bodyOf(object);
  if (!b || b->solids.empty()) return nullptr;
  if (!b->compound) return b->solids[0];
  if (childIndex < 0 || size_t(childIndex) >= b->solids.size()) return nullptr;
  return b->solids[size_t(childIndex)];
}

// Contact points are found before the bodies move in a step. A pair that the step sent apart
// (a jump leaving the ground) must not count as touching afterwards, while one the solver
// brought to rest must: so the gap is carried forward by the points' separating speed now.
float gapAfterStep(const btPersistentManifold& m, const btManifoldPoint& cp, float step) {
  // Taken at the point itself, so spin counts; an object that is no rigid body stands still.
  auto velocityAt = [](const btCollisionObject* o, const btVector3& p) {
    const btRigidBody* b = btRigidBody::upcast(o);
    return b ? b->getVelocityInLocalPoint(p - b->getCenterOfMassPosition()) : btVector3(0, 0, 0);
  };
  btVector3 relative = velocityAt(m.getBody0(), cp.getPositionWorldOnA()) - velocityAt(m.getBody1(), cp.getPositionWorldOnB());
  // A positive value means the surfaces part. A gap of 0.005 parting at 3 over a step of 0.02
  // becomes 0.065, beyond kContactOffset, so it is no touch. For an approaching pair the speed is
  // clamped to 0 and the gap stays 0.005, which counts.
  float separating = float(relative.dot(cp.m_normalWorldOnB));
  return float(cp.getDistance()) + std::max(0.0f, separating) * step;
}

void PhysicsWorld::collectContacts() {
  const float step = float(bullet_->getSolverInfo().m_timeStep);  // the step just taken
  events_.clear();
  points_.clear();
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const int n = m->getNumContacts();
    if (n == 0) continue;
    const btManifoldPoint& first = m->getContactPoint(0);
    ColliderSlot* c0 = resolveCollider(m->getBody0(), first.m_index0);
    ColliderSlot* c1 = resolveCollider(m->getBody1(), first.m_index1);
    if (!c0 || !c1 || c0 == c1) continue;
    const bool trigger = c0->trigger || c1->trigger;
    // Manifolds hold points from as far apart as kSpeculativeReach, so having points is not yet
    // touching.
    const float limit = trigger ? 0.0f : kContactOffset;
    bool touching = false;
    for (int j = 0; j < n && !touching; ++j) touching = gapAfterStep(*m, m->getContactPoint(j), step) <= limit;
    if (!touching || c0->object->isDestroyRequested() || c1->object->isDestroyRequested()) continue;

    // Pairs are keyed by serials, lower first; side A of an event is the lower serial.
    const bool swapped = c0->serial > c1->serial;
    ColliderSlot* a = swapped ? c1 : c0;
    ColliderSlot* b = swapped ? c0 : c1;
    // Serials 12 and 7 give 7 in the high half and 12 in the low, whichever order Bullet reports
    // them in, so the pair is found again next step. A collider registered anew has a new serial
    // and thus a new key.
    PairKey key{(uint64_t(a->serial) << 32) | b->serial};
    auto [it, inserted] = pairs_.try_emplace(key);
    PairState& p = it->second;
    // A pair can turn up in more than one manifold; only the first that touches makes an event, or
    // an enter would be followed by a stay in the same step.
    if (!inserted && p.lastStep == stepCount_) continue;
    if (inserted) {
      p.a = Ref<Collider>(a->component);
      p.b = Ref<Collider>(b->component);
      p.serialA = a->serial;
      p.serialB = b->serial;
      p.trigger = trigger;
    }
    p.lastStep = stepCount_;
    Event e;
    e.kind = trigger ? (inserted ? EventKind::TriggerEnter : EventKind::TriggerStay)
                     : (inserted ? EventKind::CollisionEnter : EventKind::CollisionStay);
    e.a = p.a;
    e.b = p.b;
    e.serialA = p.serialA;
    e.serialB = p.serialB;
    e.velocityA = a->body ? a->body->preStepVelocity : Vec3{};
    e.velocityB = b->body ? b->body->preStepVelocity : Vec3{};
    if (!trigger) {
      // Points of all events share one array and the event keeps a range in it, as indices,
      // because the array may move while it grows.
      e.firstPoint = uint32_t(points_.size());
      for (int j = 0; j < n; ++j) {
        const btManifoldPoint& cp = m->getContactPoint(j);
        if (gapAfterStep(*m, cp, step) > limit) continue;
        // Bullet's normal points from body 1 toward body 0.
        Vec3 normal = fromBt(cp.m_normalWorldOnB);
        ContactPoint out;
        out.point = fromBt((cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f);
        // Stored as side A sees it; deliver() turns it round for side B. Bullet's normal points
        // toward body 0, which is B when swapped.
        out.normal = swapped ? -normal : normal;
        out.separation = float(cp.getDistance());
        out.thisCollider = a->component;
        out.otherCollider = b->component;
        points_.push_back(out);
      }
      e.pointCount = uint32_t(points_.size()) - e.firstPoint;
    }
    events_.push_back(e);
  }
  // A pair not marked with this step's number has stopped touching. It is erased with or without
  // an exit event, so a later touch is an enter again.
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    PairState& p = it->second;
    if (p.lastStep == stepCount_) {
      ++it;
      continue;
    }
    // A pair whose collider left the world (disabled, deactivated, destroyed) is forgotten
    // without a call.
    if (stillValid(p.a, p.serialA) && stillValid(p.b, p.serialB)) {
      Event e;
      e.kind = p.trigger ? EventKind::TriggerExit : EventKind::CollisionExit;
      e.a = p.a;
      e.b = p.b;
      e.serialA = p.serialA;
      e.serialB = p.serialB;
      events_.push_back(e);
    }
    it = pairs_.erase(it);
  }
}

bool PhysicsWorld::stillValid(const Ref<Collider>& ref, uint32_t serial) const {
  Collider* c = ref.get();
  // The handle can still lead to a living collider that was registered again since; the serial
  // tells the two registrations apart.
  return c && c->slot_ && c->slot_->serial == serial && c->isActiveAndEnabled() && !gone(c->object());
}

void PhysicsWorld::deliverContacts() {
  delivering_ = true;
  for (size_t i = 0; i < events_.size(); ++i) {
    deliver(events_[i], true);
    deliver(events_[i], false);
  }
  delivering_ = false;
}

namespace {
// Unregistered classes (test fixtures) may listen to anything.
bool listensToContacts(const Component& c) {
  const TypeInfo* t = c.type();
  return (!t || (t->hooks & HookContacts)) && c.isActiveAndEnabled();
}
// Solids on a child are parts of their body, which hears what they touch. A trigger on a child
// is a volume of its own (a startle sphere, a skill's cloud): only its own object hears it.
bool bodyHears(const ColliderSlot& s) { return s.body && s.body->object != s.object && !s.trigger; }
bool anyListener(const SceneObject* o) {
  if (!o) return false;
  for (const auto& c : o->components())
    if (listensToContacts(*c)) return true;
  return false;
}
}  // namespace

void PhysicsWorld::deliver(const Event& e, bool sideA) {
  // Most contacts (a crowd on the ground) have nobody listening on either object.
  {
    Collider* receiver = (sideA ? e.a : e.b).get();
    const ColliderSlot* slot = receiver ? receiver->slot_ : nullptr;
    if (!slot || slot->serial != (sideA ? e.serialA : e.serialB)) return;
    const SceneObject* bodyObject = bodyHears(*slot) ? slot->body->object : nullptr;
    if (!anyListener(slot->object) && !anyListener(bodyObject)) return;
  }
  // The full check looks both colliders up by handle; between removals only a destroy request
  // can end the pair, and that is a flag on objects we already hold.
  uint64_t checkedAt = removals_;
  SceneObject* objectA = nullptr;
  SceneObject* objectB = nullptr;
  auto valid = [&] {
    if (objectA && checkedAt == removals_) return !objectA->isDestroyRequested() && !objectB->isDestroyRequested();
    if (!stillValid(e.a, e.serialA) || !stillValid(e.b, e.serialB)) return false;
    checkedAt = removals_;
    objectA = &e.a.get()->object();
    objectB = &e.b.get()->object();
    return true;
  };
  if (!valid()) return;
  Collider* self = sideA ? e.a.get() : e.b.get();
  // The collider's own object hears first, then the body's when the solid sits on a child object.
  SceneObject* targets[2] = {&self->object(), nullptr};
  if (bodyHears(*self->slot_)) targets[1] = self->slot_->body->object;

  const bool collision = e.kind == EventKind::CollisionEnter || e.kind == EventKind::CollisionStay ||
                         e.kind == EventKind::CollisionExit;
  if (collision) {
    Collider* other = sideA ? e.b.get() : e.a.get();
    collision_.collider = other;
    collision_.rigidbody = other->attachedRigidbody();
    collision_.object = &other->object();
    // With A falling at (0, -5, 0) onto static B, A is told (0, -5, 0) and B is told (0, 5, 0).
    collision_.relativeVelocity = sideA ? e.velocityA - e.velocityB : e.velocityB - e.velocityA;
    // collision_ is one shared object filled anew for each delivery; assign lets its contact list
    // keep the storage it has.
    collision_.contacts.assign(points_.begin() + e.firstPoint, points_.begin() + e.firstPoint + e.pointCount);
    if (!sideA)
      for (ContactPoint& cp : collision_.contacts) {
        cp.normal = -cp.normal;
        std::swap(cp.thisCollider, cp.otherCollider);
      }
  }
  for (SceneObject* target : targets) {
    if (!target) continue;
    // Checked before the object is touched: a hook may even have unloaded the scene.
    for (size_t k = 0;; ++k) {
      if (!valid()) return;
      // Size and component are read afresh each round, because a hook may add or remove
      // components.
      if (k >= target->components().size()) break;
      Component* c = target->components()[k].get();
      if (!listensToContacts(*c)) continue;
      Collider& other = *(sideA ? e.b.get() : e.a.get());
      switch (e.kind) {
        case EventKind::TriggerEnter: World::runHook(*c, "trigger hook", [&] { c->onTriggerEnter(other); }); break;
        case EventKind::TriggerStay: World::runHook(*c, "trigger hook", [&] { c->onTriggerStay(other); }); break;
        case EventKind::TriggerExit: World::runHook(*c, "trigger hook", [&] { c->onTriggerExit(other); }); break;
        case EventKind::CollisionEnter:
          World::runHook(*c, "collision hook", [&] { c->onCollisionEnter(collision_); });
          break;
        case EventKind::CollisionStay:
          World::runHook(*c, "collision hook", [&] { c->onCollisionStay(collision_); });
          break;
        case EventKind::CollisionExit:
          World::runHook(*c, "collision hook", [&] { c->onCollisionExit(collision_); });
          break;
      }
    }
  }
}

// Queries ------------------------------------------------------------------------------------------

namespace {
bool acceptSlot(const ColliderSlot* s, uint32_t mask, QueryTriggers triggers) {
  if (!s || (s->trigger && triggers == QueryTriggers::Ignore)) return false;
  // Reads the object's layer, not the slot's copy, so a changed layer counts for queries at once.
  const SceneObject& o = *s->object;
  return (mask & bit(o.layer())) && !o.isDestroyRequested();
}

// Whether anything of this collision object could pass the query's filter.
bool acceptObject(const btCollisionObject* o, uint32_t mask, QueryTriggers triggers) {
  if (ColliderSlot* s = colliderOf(o)) return acceptSlot(s, mask, triggers);
  // A body's solids may lie on different layers, so the body is let through here and each solid is
  // judged by acceptSlot when it is hit.
  BodySlot* b = bodyOf(o);
  return b && !b->solids.empty() && !b->object->isDestroyRequested();
}
}  // namespace

struct RayCallback : btCollisionWorld::RayResultCallback {
  const PhysicsWorld* world;
  uint32_t mask;
  QueryTriggers triggers;
  ColliderSlot* best = nullptr;
  btVector3 normal;
  RayCallback(const PhysicsWorld* w, uint32_t m, QueryTriggers t) : world(w), mask(m), triggers(t) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return acceptObject(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // For a compound Bullet reports the child's number in m_triangleIndex, which is what
    // resolveCollider expects.
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderSlot* s = world->resolveCollider(r.m_collisionObject, child);
    // Returning the old fraction rejects the hit and leaves the ray open to what lies behind it; a
    // smaller one would cut the ray there.
    if (!acceptSlot(s, mask, triggers) || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    best = s;
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return m_closestHitFraction;
  }
};

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                                                QueryTriggers triggers) const {
  if (!origin.isFinite() || !direction.isFinite() || std::isnan(maxDistance)) {
    Log::warning("raycast from " + text(origin) + " along " + text(direction) + " refused: non-finite input");
    return std::nullopt;
  }
  Vec3 d = direction.normalized();
  // No warning here: a zero direction or length simply hits nothing. An infinite distance is
  // allowed and becomes kFarAway.
  if (d == Vec3{} || maxDistance <= 0) return std::nullopt;
  float length = std::isinf(maxDistance) ? kFarAway : maxDistance;
  btVector3 from = toBt(origin), to = toBt(origin + d * length);
  RayCallback cb(this, layerMask, triggers);
  bullet_->rayTest(from, to, cb);
  if (!cb.best) return std::nullopt;
  RaycastHit hit;
  hit.collider = cb.best->component;
  hit.rigidbody = cb.best->body ? cb.best->body->component : nullptr;
  hit.object = cb.best->object;
  hit.distance = float(cb.m_closestHitFraction) * length;
  hit.point = origin + d * hit.distance;
  hit.normal = fromBt(cb.normal).normalized();
  return hit;
}

namespace {
bool within(const SceneObject* o, const SceneObject* root) {
  return root && o && (o == root || o->transform().isChildOf(root->transform()));
}
}  // namespace

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  const PhysicsWorld* world;
  uint32_t mask;
  QueryTriggers triggers;
  const SceneObject* passThrough;
  ColliderSlot* best = nullptr;
  SweepCallback(const PhysicsWorld* w, const btVector3& from, const btVector3& to, uint32_t m, QueryTriggers t,
                const SceneObject* p)
      : ClosestConvexResultCallback(from, to), world(w), mask(m), triggers(t), passThrough(p) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!acceptObject(o, mask, triggers)) return false;
    // Only the body's object is looked at here; a solid on a child inside passThrough is caught in
    // addSingleResult.
    if (BodySlot* b = bodyOf(o)) return !within(b->object, passThrough);
    ColliderSlot* s = colliderOf(o);
    return s && !within(s->object, passThrough);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderSlot* s = world->resolveCollider(r.m_hitCollisionObject, child);
    if (!acceptSlot(s, mask, triggers) || within(s->object, passThrough) || r.m_hitFraction >= m_closestHitFraction)
      return m_closestHitFraction;
    best = s;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
  }
};

std::optional<RaycastHit> PhysicsWorld::sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                                   uint32_t layerMask, QueryTriggers triggers,
                                                   const SceneObject* passThrough) const {
  if (!origin.isFinite() || !direction.isFinite() || !finite(radius) || std::isnan(maxDistance)) {
    Log::warning("sphereCast from " + text(origin) + " along " + text(direction) + " refused: non-finite input");
    return std::nullopt;
  }
  Vec3 d = direction.normalized();
  if (d == Vec3{} || maxDistance <= 0 || radius <= 0) return std::nullopt;
  float length = std::isinf(maxDistance) ? kFarAway : maxDistance;
  btSphereShape sphere(radius);
  const btTransform from(btQuaternion::getIdentity(), toBt(origin));
  const btTransform to(btQuaternion::getIdentity(), toBt(origin + d * length));
  SweepCallback cb(this, from.getOrigin(), to.getOrigin(), layerMask, triggers, passThrough);
  bullet_->convexSweepTest(&sphere, from, to, cb);
  if (!cb.best || !cb.hasHit()) return std::nullopt;
  RaycastHit hit;
  hit.collider = cb.best->component;
  hit.rigidbody = cb.best->body ? cb.best->body->component : nullptr;
  hit.object = cb.best->object;
  // How far the centre travels, not the way to the point: a sphere of radius 0.5 dropped from y 10
  // onto a floor at y 0 gives about 9.5, with the point at y 0.
  hit.distance = float(cb.m_closestHitFraction) * length;
  hit.point = fromBt(cb.m_hitPointWorld);
  hit.normal = fromBt(cb.m_hitNormalWorld).normalized();
  return hit;
}

// Mesh shapes are too big for IndexedShape; Bullet walks the triangles near the sphere.
bool PhysicsWorld::meshTouches(const ColliderSlot& s, Vec3 center, float radius) const {
  // createShape already put the scale into the vertices, and the frame only turns and shifts, so
  // the radius holds unchanged there.
  btVector3 p = toShapeFrame(s, toBt(center));
  btScalar r = radius;
  auto* mesh = static_cast<const btBvhTriangleMeshShape*>(s.shape.get());
  SphereTriangleTest test;
  test.center = p;
  test.radius2 = r * r;
  btVector3 extent(r, r, r);
  mesh->processAllTriangles(&test, p - extent, p + extent);
  return test.hit;
}

// The collider index ------------------------------------------------------------------------------

namespace {
// The frame a collider's shape is placed in (as toShapeFrame undoes it).
btTransform shapeFrame(const ColliderSlot& s) {
  if (s.own) return s.own->getWorldTransform();
  const btTransform& x = s.body->body->getWorldTransform();
  return s.body->compound ? x * s.local : x;
}
}  // namespace

// Writes down in world space all that primitiveTouches needs, so the sphere test runs without
// reading the slot or Bullet. Pose and size are copies and go stale unless this runs after each
// change.
void PhysicsWorld::indexPlace(ColliderSlot& s) {
  const btTransform frame = shapeFrame(s);
  IndexedShape shape;
  shape.kind = uint8_t(s.kind);
  shape.trigger = s.trigger;
  shape.object = s.object;
  shape.collider = s.component;
  shape.origin = fromBt(frame.getOrigin());
  switch (ShapeKind(s.kind)) {
    case ShapeKind::Sphere: shape.size[0] = float(static_cast<const btSphereShape*>(s.shape.get())->getRadius()); break;
    case ShapeKind::Capsule: {
      auto* cap = static_cast<const btCapsuleShape*>(s.shape.get());
      shape.size[0] = float(cap->getRadius());
      // Bullet's half height is half the straight part, caps excluded, which is how far the axis
      // position is clamped in primitiveTouches.
      shape.size[1] = float(cap->getHalfHeight());
      const Vec3 axis = fromBt(frame.getBasis().getColumn(cap->getUpAxis()));
      shape.turn[0] = axis.x;
      shape.turn[1] = axis.y;
      shape.turn[2] = axis.z;
      break;
    }
    case ShapeKind::Box: {
      const btVector3 he = static_cast<const btBoxShape*>(s.shape.get())->getHalfExtentsWithMargin();
      for (int i = 0; i < 3; ++i) shape.size[i] = float(he[i]);
      const btQuaternion q = frame.getRotation();
      shape.turn[0] = float(q.x());
      shape.turn[1] = float(q.y());
      shape.turn[2] = float(q.z());
      shape.turn[3] = float(q.w());
      break;
    }
    case ShapeKind::Mesh: break;
  }
  // Bullet's own box around the shape, margins included, a little wider still so that rounding
  // in the shape tests never finds a touch the box rules out.
  btVector3 lo, hi;
  s.shape->getAabb(frame, lo, hi);
  const Vec3 centre = fromBt((lo + hi) * 0.5f);
  Vec3 half = fromBt((hi - lo) * 0.5f);
  const float far = std::max({std::fabs(centre.x), std::fabs(centre.y), std::fabs(centre.z), half.x, half.y, half.z});
  // Grows with the coordinates, as float rounding does: at 1000 it is about 0.0101.
  const float slack = 1e-5f * far + 1e-4f;
  half = {half.x + slack, half.y + slack, half.z + slack};
  SpatialIndex::Id& entry = indexEntries_[s.index];
  const uint32_t key = tagKey(s.object->tag());
  if (entry == SpatialIndex::kNone)
    entry = index_.insert(&s, centre, half, key);
  else
    index_.move(entry, centre, half, key);
  // Addressed by the index's id, not by the slot's index, and a fresh id may lie past the end.
  if (indexedShapes_.size() < index_.idLimit()) indexedShapes_.resize(index_.idLimit());
  indexedShapes_[entry] = shape;
}

void PhysicsWorld::refileTags() const {
  // A tag change does not reach the index by itself. One counter for all objects shows whether any
  // tag changed since the last filing, and if so every indexed collider gets its key again.
  const uint64_t now = SceneObject::tagChanges();
  if (now == tagsFiled_) return;
  tagsFiled_ = now;
  for (const ColliderSlot* s : colliders_) {
    const SpatialIndex::Id entry = indexEntries_[s->index];
    if (entry != SpatialIndex::kNone) index_.setKey(entry, tagKey(s->object->tag()));
  }
}

void PhysicsWorld::indexRemove(ColliderSlot& s) {
  SpatialIndex::Id& entry = indexEntries_[s.index];
  // A second call is expected: detach clears the entry and destroyColliderSlot comes by again.
  if (entry == SpatialIndex::kNone) return;
  index_.remove(entry);
  entry = SpatialIndex::kNone;
}

namespace {
float clampTo(float v, float limit) { return v < -limit ? -limit : (v > limit ? limit : v); }

// The sphere test in world space for the shapes IndexedShape describes in full; meshes are
// left to Bullet.
template <class Shape>
bool primitiveTouches(const Shape& s, Vec3 center, float radius) {
  const Vec3 v = center - s.origin;
  switch (ShapeKind(s.kind)) {
    case ShapeKind::Sphere: {
      const float sum = s.size[0] + radius;
      return v.lengthSquared() <= sum * sum;
    }
    case ShapeKind::Capsule: {
      const Vec3 axis{s.turn[0], s.turn[1], s.turn[2]};
      // The nearest point on the axis is v's projection, clamped to the straight part. With half
      // height 0.5, radius 0.5 and a query of radius 1 at 2 along the axis, w is 1.5 long and sum
      // is 1.5, so they just touch.
      const Vec3 w = v - axis * clampTo(dot(v, axis), s.size[1]);
      const float sum = s.size[0] + radius;
      return w.lengthSquared() <= sum * sum;
    }
    case ShapeKind::Box: {
      // Into the box's frame: the inverse rotation, u = -q.xyz.
      const Vec3 u{-s.turn[0], -s.turn[1], -s.turn[2]};
      // Turns v by a unit quaternion with cross products instead of a matrix.
      const Vec3 t = cross(u, v) * 2.0f;
      const Vec3 p = v + t * s.turn[3] + cross(u, t);
      float outside = 0;
      for (int i = 0; i < 3; ++i) {
        // What sticks out past the faces on this axis; inside the box it is 0 on all three. Half
        // extent 1 and p of (3, 0, 0) leave 2, so a radius of 2 or more touches.
        const float d = p[i] - clampTo(p[i], s.size[i]);
        outside += d * d;
      }
      return outside <= radius * radius;
    }
    case ShapeKind::Mesh: break;
  }
  // For a mesh this means undecided: visitIndexed goes on to meshTouches.
  return true;
}
}  // namespace

void PhysicsWorld::overlapSphere(Vec3 center, float radius, OverlapVisitor& visitor, uint32_t layerMask,
                                 QueryTriggers triggers) const {
  if (!center.isFinite() || !finite(radius)) {
    Log::warning("overlapSphere at " + text(center) + " refused: non-finite input");
    return;
  }
  // Radius 0 is let through as a point test; a negative one finds nothing.
  if (radius < 0) return;
  // Boxes from the index, then the shape from its cache line; only a hit reads the object. A
  // mesh is tested last, after the visitor has had its say.
  index_.query(center, radius, [&](SpatialIndex::Id id) { visitIndexed(id, center, radius, visitor, layerMask, triggers); });
}

void PhysicsWorld::visitIndexed(SpatialIndex::Id id, Vec3 center, float radius, OverlapVisitor& visitor,
                                uint32_t layerMask, QueryTriggers triggers) const {
  const IndexedShape& shape = indexedShapes_[id];
  if ((triggers == QueryTriggers::Ignore && shape.trigger) || !primitiveTouches(shape, center, radius)) return;
  SceneObject& o = *shape.object;
  if (!(layerMask & bit(o.layer())) || o.isDestroyRequested() || !visitor.wants(o)) return;
  if (ShapeKind(shape.kind) == ShapeKind::Mesh &&
      !meshTouches(*static_cast<const ColliderSlot*>(index_.item(id)), center, radius))
    return;
  visitor.found(*shape.collider, o);
}

void PhysicsWorld::overlapSphere(Vec3 center, float radius, const std::vector<std::string>& tags,
                                 OverlapVisitor& visitor, uint32_t layerMask, QueryTriggers triggers) const {
  // A long list is cheaper read once than a query per tag.
  constexpr size_t kFewTags = 4;
  if (tags.empty() || tags.size() > kFewTags) {
    overlapSphere(center, radius, visitor, layerMask, triggers);
    return;
  }
  if (!center.isFinite() || !finite(radius)) {
    Log::warning("overlapSphere at " + text(center) + " refused: non-finite input");
    return;
  }
  if (radius < 0) return;
  // Keys must be current first, or an object tagged since the last filing would be missed.
  refileTags();
  uint32_t asked[kFewTags];
  size_t n = 0;
  for (const std::string& tag : tags) {
    const uint32_t key = tagKey(tag);
    // Two tags sharing a key would hand their objects over twice.
    if (std::find(asked, asked + n, key) != asked + n) continue;
    asked[n++] = key;
    // The key only narrows the search: the visitor still reads the tag itself.
    index_.query(center, radius, key, [&](SpatialIndex::Id id) { visitIndexed(id, center, radius, visitor, layerMask, triggers); });
  }
}

void PhysicsWorld::overlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, uint32_t layerMask,
                                 QueryTriggers triggers) const {
  struct Collect final : OverlapVisitor {
    std::vector<Collider*>* out;
    void found(Collider& c, SceneObject&) override { out->push_back(&c); }
  } collect;
  collect.out = &out;
  overlapSphere(center, radius, collect, layerMask, triggers);
}

std::vector<Collider*> PhysicsWorld::overlapSphere(Vec3 center, float radius, uint32_t layerMask,
                                                   QueryTriggers triggers) const {
  std::vector<Collider*> out;
  overlapSphere(center, radius, out, layerMask, triggers);
  return out;
}

namespace {
struct BoxContactCallback : btCollisionWorld::ContactResultCallback {
  const PhysicsWorld* world;
  const btCollisionObject* query;
  uint32_t mask;
  QueryTriggers triggers;
  std::vector<Collider*> found;
  std::function<ColliderSlot*(const btCollisionObject*, int)> resolve;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return acceptObject(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet also reports points with a gap between the shapes; only touching or overlapping ones
    // count.
    if (cp.getDistance() > 0) return 0;
    // Bullet may put the query on either side, and the child index has to come from the other.
    bool firstIsQuery = w0->getCollisionObject() == query;
    const btCollisionObject* other = firstIsQuery ? w1->getCollisionObject() : w0->getCollisionObject();
    ColliderSlot* s = resolve(other, firstIsQuery ? index1 : index0);
    if (acceptSlot(s, mask, triggers) && std::find(found.begin(), found.end(), s->component) == found.end())
      found.push_back(s->component);
    return 0;
  }
};
}  // namespace

std::vector<Collider*> PhysicsWorld::overlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, uint32_t layerMask,
                                                QueryTriggers triggers) const {
  if (!center.isFinite() || !halfExtents.isFinite() || !rotation.isFinite()) {
    Log::warning("overlapBox at " + text(center) + " refused: non-finite input");
    return {};
  }
  if (halfExtents.x <= 0 || halfExtents.y <= 0 || halfExtents.z <= 0) return {};
  btBoxShape shape(toBt(halfExtents));
  btCollisionObject query;
  query.setCollisionShape(&shape);
  query.setWorldTransform(btTransform(toBt(rotation.normalized()), toBt(center)));
  BoxContactCallback cb;
  cb.world = this;
  cb.query = &query;
  cb.mask = layerMask;
  cb.triggers = triggers;
  cb.resolve = [this](const btCollisionObject* o, int child) { return resolveCollider(o, child); };
  bullet_->contactTest(&query, cb);
  return std::move(cb.found);
}

}  // namespace hantu
