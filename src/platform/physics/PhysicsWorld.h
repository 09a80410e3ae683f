#pragma once
// The physics subsystem: a Bullet world stepped once per fixed step, the colliders and bodies
// of the scene, contact delivery, the layer matrix and queries. See docs/physics.md.
//
//   PhysicsWorld& physics = world.need<PhysicsWorld>();
//   physics.ignoreLayerCollision(2, 2, true);
//   if (auto hit = physics.raycast(eye, forward, 50, 1u << 8)) ...
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Subsystem.h"
#include "platform/core/SubsystemOrder.h"
#include "platform/math/Quat.h"
#include "platform/math/Ray.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/SpatialIndex.h"

class btCollisionObject;
class btBroadphaseProxy;
class btCollisionShape;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;

namespace hantu {

class Collider;
class Component;
class Rigidbody;
class SceneObject;
struct BodySlot;
struct ColliderSlot;

class PhysicsWorld : public Subsystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  Vec3 gravity() const { return gravity_; }
  void setGravity(Vec3 g);

  // Layer matrix ---------------------------------------------------------------------------
  void ignoreLayerCollision(int a, int b, bool ignore = true);
  bool layersCollide(int a, int b) const;

  // Queries (they see bodies where the last physics step left them; see syncTransforms) ----
  std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                    uint32_t layerMask = kAllLayers,
                                    QueryTriggers triggers = QueryTriggers::Ignore) const;
  // A camera's ray through a screen point casts the same way.
  std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance = kInfinity, uint32_t layerMask = kAllLayers,
                                    QueryTriggers triggers = QueryTriggers::Ignore) const {
    return raycast(ray.origin, ray.direction, maxDistance, layerMask, triggers);
  }
  // The first collider a sphere of `radius` meets when its centre moves from `origin` along
  // `direction` (any length) up to `maxDistance`; the hit's distance is how far the centre
  // travelled, its point where the sphere touched. Colliders of `passThrough` and of its
  // descendants are not met. One the sphere touches at the start is met at distance 0; one it
  // starts wholly inside of is not met.
  std::optional<RaycastHit> sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance = kInfinity,
                                       uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Ignore,
                                       const SceneObject* passThrough = nullptr) const;
  // Colliders touching the sphere, each once, in no particular order. Appends to `out`.
  void overlapSphere(Vec3 center, float radius, std::vector<Collider*>& out,
                     uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Include) const;
  // The same, handing each collider and its object to `visitor` as it is found, with nothing
  // collected. The visitor must not enable, disable, add or remove colliders or bodies, nor
  // call syncTransforms, while the query runs.
  struct OverlapVisitor {
    // Asked about the object of each collider that passed the layer mask and, unless it is a
    // mesh, the shape test; a visitor that would drop the object anyway spares the mesh test.
    virtual bool wants(const SceneObject&) { return true; }
    virtual void found(Collider& collider, SceneObject& object) = 0;

   protected:
    ~OverlapVisitor() = default;
  };
  void overlapSphere(Vec3 center, float radius, OverlapVisitor& visitor, uint32_t layerMask = kAllLayers,
                     QueryTriggers triggers = QueryTriggers::Include) const;
  std::vector<Collider*> overlapSphere(Vec3 center, float radius, uint32_t layerMask = kAllLayers,
                                       QueryTriggers triggers = QueryTriggers::Include) const;
  // The same for objects whose tag is one of `tags` (none: every tag). The index files each
  // collider under its object's tag, so the colliders of other tags cost the query nothing.
  void overlapSphere(Vec3 center, float radius, const std::vector<std::string>& tags, OverlapVisitor& visitor,
                     uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Include) const;
  std::vector<Collider*> overlapBox(Vec3 center, Vec3 halfExtents, Quat rotation = {},
                                    uint32_t layerMask = kAllLayers,
                                    QueryTriggers triggers = QueryTriggers::Include) const;
  // Brings bodies whose transforms were written since the last step to their new places now.
  void syncTransforms();

  // Counts, for tests.
  size_t bodyCount() const { return bodies_.size(); }
  size_t colliderCount() const { return colliders_.size(); }
  size_t trackedPairCount() const { return pairs_.size(); }
  uint64_t stepCount() const { return stepCount_; }

  // Subsystem ------------------------------------------------------------------------------
  int order() const override { return subsystem_order::kPhysics; }
  void physicsStep(World& world) override;
  void componentDestroyed(World& world, Component& component) override;

  // Components register themselves (from their enabling and disabling hooks) ----------------
  void addCollider(Collider& c);
  void removeCollider(Collider& c);
  void addBody(Rigidbody& rb);
  void removeBody(Rigidbody& rb);
  void rebuildCollider(Collider& c);
  // Rigidbody calls.
  void wake(BodySlot& slot);

 private:
  struct PairKey {
    uint64_t value;
    bool operator==(const PairKey&) const = default;
  };
  struct PairKeyHash {
    size_t operator()(PairKey k) const { return std::hash<uint64_t>()(k.value); }
  };
  struct PairState {
    Ref<Collider> a, b;
    uint32_t serialA = 0, serialB = 0;
    uint64_t lastStep = 0;
    bool trigger = false;
  };
  enum class EventKind : uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionStay, CollisionExit };
  struct Event {
    EventKind kind;
    Ref<Collider> a, b;
    uint32_t serialA, serialB;
    uint32_t firstPoint = 0, pointCount = 0;
    Vec3 velocityA, velocityB;
  };

  friend struct LayerFilter;
  friend struct ChildPairFilter;
  friend struct RayCallback;
  friend struct SweepCallback;

  void applyShapeLayer(ColliderSlot& s);
  ColliderSlot* resolveCollider(const btCollisionObject* object, int childIndex) const;
  bool needPair(const btCollisionObject* a, const btCollisionObject* b) const;
  // Adds a collision object whose solids are on `layers`, with those layers and the layers they
  // collide with kept on its broadphase proxy for the pair filter's first look.
  void addToBullet(btCollisionObject* object, uint32_t layers);
  Rigidbody* owningBody(Collider& c, const Rigidbody* excluded) const;
  void attachToBody(ColliderSlot& s, BodySlot& body);
  void makeStatic(ColliderSlot& s);
  void detach(ColliderSlot& s);
  void destroyColliderSlot(ColliderSlot* s);
  void rebuildBody(BodySlot& body);
  void addBodyToWorld(BodySlot& body);
  void removeBodyFromWorld(BodySlot& body);
  void readdEverything();
  bool readBodySettings(BodySlot& body);
  void teleportBody(BodySlot& body);
  void placeOwnObject(ColliderSlot& s);
  void beforeSimulation(float dt);
  void placeCarriedTriggers(BodySlot& body);
  void afterSimulation();
  void collectContacts();
  void deliverContacts();
  bool stillValid(const Ref<Collider>& c, uint32_t serial) const;
  void deliver(const Event& e, bool sideA);
  bool meshTouches(const ColliderSlot& s, Vec3 center, float radius) const;
  void indexPlace(ColliderSlot& s);
  void indexRemove(ColliderSlot& s);
  // Files every indexed collider under its object's tag again when a tag changed since.
  void refileTags() const;
  // One indexed collider the sphere's box reached: the shape test, the mask, the visitor.
  void visitIndexed(SpatialIndex::Id id, Vec3 center, float radius, OverlapVisitor& visitor, uint32_t layerMask,
                    QueryTriggers triggers) const;

  Vec3 gravity_{0, -9.81f, 0};
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> bullet_;
  std::unique_ptr<struct LayerFilter> filter_;
  std::unique_ptr<btCollisionShape> emptyShape_;
  // Every collider's bounding box where Bullet has its shape now, for sphere queries. Kept up
  // to date wherever a shape is placed or moved: registration, rebuilds, teleports, moved
  // static geometry, triggers following their bodies, and the bodies the step moved.
  // Mutable: a query first refiles colliders whose objects changed tag since the last one.
  mutable SpatialIndex index_{4.0f};
  mutable uint64_t tagsFiled_ = 0;  // SceneObject::tagChanges() when the keys were last right
  std::vector<SpatialIndex::Id> indexEntries_;  // by ColliderSlot::index
  // What the sphere test needs of an indexed shape, and what a hit leads to, in one cache line:
  // a query reads neither Bullet nor the collider.
  struct alignas(64) IndexedShape {
    Vec3 origin;
    uint8_t kind = 0;
    bool trigger = false;
    float size[3] = {};  // sphere: radius; capsule: radius, half height; box: half extents
    float turn[4] = {};  // box: its rotation (x, y, z, w); capsule: its axis (x, y, z)
    SceneObject* object = nullptr;
    Collider* collider = nullptr;
  };
  std::vector<IndexedShape> indexedShapes_;  // by index id

  uint32_t collides_[kLayerCount];
  bool matrixDirty_ = false;

  std::vector<BodySlot*> bodies_;
  std::vector<ColliderSlot*> colliders_;
  std::vector<ColliderSlot*> movedStatics_;
  uint32_t nextSerial_ = 1;
  uint64_t stepCount_ = 0;

  std::unordered_map<PairKey, PairState, PairKeyHash> pairs_;
  std::vector<Event> events_;
  std::vector<ContactPoint> points_;
  Collision collision_;  // reused for every collision call
  bool delivering_ = false;
  // Bumped whenever a slot goes away; while it stands still, slot and object pointers taken
  // at the last full check are alive.
  uint64_t removals_ = 0;
};

}  // namespace hantu
