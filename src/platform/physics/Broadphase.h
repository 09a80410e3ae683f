#pragma once
// Bullet's bounding-volume-tree broadphase, with static geometry kept where it belongs. Internal
// to the physics module.
//
// Bullet puts every new object in its tree of moving things and tests it there against
// everything it overlaps; static colliders move to the tree of settled things a step or two
// later. Static pairs never matter (the pair filter refuses them anyway), but the test alone
// costs each new static collider one look at every collider it overlaps: a scene of N props at
// one spot loads in N² time. Here a static collider goes straight into the settled tree and is
// tested only against what moves.
//
// The tree itself has no balancing: a new leaf goes down toward the nearer child, so a pile of
// identical boxes (every choice a tie) or a row of props inserted in order makes a chain N
// deep, and each insertion walks it. Insertions into the settled tree here break ties by the
// bits of a counter and rebuild, balanced, the smallest subtree that grew lopsided (as a
// scapegoat tree does), which keeps its depth logarithmic whatever the order.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace hantu {

class Broadphase final : public btDbvtBroadphase {
 public:
  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                 int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) override;

  // Adds a leaf to `tree` as btDbvt::insert does, keeping the tree balanced (see above).
  // `counter` breaks ties; it is advanced.
  static btDbvtNode* insertBalanced(btDbvt& tree, const btDbvtVolume& volume, void* data, unsigned& counter);

 private:
  unsigned ties_ = 0;
};

}  // namespace hantu
