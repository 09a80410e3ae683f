#include "platform/physics/Broadphase.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>
#include <vector>

namespace hantu {

namespace {

// Nodes come from the tree's spare node or from Bullet's aligned allocator, as the tree's own
// do, so the tree frees them as its own.
btDbvtNode* newNode(btDbvt& tree, btDbvtNode* parent, void* data) {
  btDbvtNode* node = tree.m_free;
  if (node)
    tree.m_free = nullptr;
  else
    node = new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode();
  node->parent = parent;
  node->data = data;
  node->childs[1] = nullptr;
  return node;
}

// A subtree is lopsided when one child holds more than this share of its leaves; a path longer
// than log base 1/share of the leaf count passes through such a subtree.
constexpr double kShare = 0.7;

int leafCount(const btDbvtNode* root, std::vector<const btDbvtNode*>& stack) {
  int n = 0;
  stack.assign(1, root);
  while (!stack.empty()) {
    const btDbvtNode* node = stack.back();
    stack.pop_back();
    if (node->isleaf()) {
      ++n;
    } else {
      stack.push_back(node->childs[0]);
      stack.push_back(node->childs[1]);
    }
  }
  return n;
}

// Rebuilds a subtree from its own leaves and internal nodes: split at the median centre along
// the widest spread of centres, down to single leaves.
class Rebuild {
 public:
  btDbvtNode* run(btDbvtNode* root) {
    std::vector<btDbvtNode*> stack{root};
    while (!stack.empty()) {
      btDbvtNode* node = stack.back();
      stack.pop_back();
      if (node->isleaf()) {
        leaves_.push_back(node);
      } else {
        stack.push_back(node->childs[0]);
        stack.push_back(node->childs[1]);
        spare_.push_back(node);
      }
    }
    return build(0, leaves_.size());
  }

 private:
  btDbvtNode* build(size_t begin, size_t end) {
    if (end - begin == 1) return leaves_[begin];
    btVector3 lo = leaves_[begin]->volume.Center(), hi = lo;
    for (size_t i = begin + 1; i < end; ++i) {
      lo.setMin(leaves_[i]->volume.Center());
      hi.setMax(leaves_[i]->volume.Center());
    }
    const int axis = (hi - lo).maxAxis();
    const size_t middle = begin + (end - begin) / 2;
    std::nth_element(leaves_.begin() + long(begin), leaves_.begin() + long(middle), leaves_.begin() + long(end),
                     [axis](const btDbvtNode* a, const btDbvtNode* b) {
                       return a->volume.Center()[axis] < b->volume.Center()[axis];
                     });
    btDbvtNode* node = spare_.back();
    spare_.pop_back();
    btDbvtNode* left = build(begin, middle);
    btDbvtNode* right = build(middle, end);
    node->childs[0] = left;
    node->childs[1] = right;
    left->parent = node;
    right->parent = node;
    Merge(left->volume, right->volume, node->volume);
    return node;
  }

  std::vector<btDbvtNode*> leaves_;
  std::vector<btDbvtNode*> spare_;
};

void replaceChild(btDbvt& tree, btDbvtNode* parent, btDbvtNode* old, btDbvtNode* fresh) {
  fresh->parent = parent;
  if (!parent)
    tree.m_root = fresh;
  else
    parent->childs[parent->childs[1] == old ? 1 : 0] = fresh;
}

// After a leaf went in too deep: rebuild the lowest lopsided subtree on its path.
void rebalanceAbove(btDbvt& tree, btDbvtNode* leaf) {
  std::vector<const btDbvtNode*> stack;
  int below = 1;
  for (btDbvtNode* child = leaf; child->parent; child = child->parent) {
    btDbvtNode* node = child->parent;
    const btDbvtNode* sibling = node->childs[node->childs[0] == child ? 1 : 0];
    const int total = below + leafCount(sibling, stack);
    if (below > kShare * total) {
      btDbvtNode* parent = node->parent;
      replaceChild(tree, parent, node, Rebuild().run(node));
      return;
    }
    below = total;
  }
}

// Adds a pair for every leaf met, as Bullet's own tree collider does.
struct PairMaker : btDbvt::ICollide {
  btDbvtBroadphase* broadphase = nullptr;
  btDbvtProxy* proxy = nullptr;
  void Process(const btDbvtNode* leaf) override {
    btDbvtProxy* a = proxy;
    btDbvtProxy* b = static_cast<btDbvtProxy*>(leaf->data);
    if (a->m_uniqueId > b->m_uniqueId) std::swap(a, b);
    broadphase->m_paircache->addOverlappingPair(a, b);
    ++broadphase->m_newpairs;
  }
};

}  // namespace

btDbvtNode* Broadphase::insertBalanced(btDbvt& tree, const btDbvtVolume& volume, void* data, unsigned& counter) {
  btDbvtNode* leaf = newNode(tree, nullptr, data);
  leaf->volume = volume;
  ++tree.m_leaves;
  if (!tree.m_root) {
    tree.m_root = leaf;
    return leaf;
  }
  const unsigned ties = counter++;
  btDbvtNode* at = tree.m_root;
  unsigned depth = 0;
  for (; at->isinternal(); ++depth) {
    const btScalar p0 = Proximity(volume, at->childs[0]->volume);
    const btScalar p1 = Proximity(volume, at->childs[1]->volume);
    at = at->childs[p0 < p1 ? 0 : p1 < p0 ? 1 : (ties >> (depth & 31u)) & 1u];
  }
  btDbvtNode* prev = at->parent;
  btDbvtNode* node = newNode(tree, prev, nullptr);
  Merge(volume, at->volume, node->volume);
  node->childs[0] = at;
  at->parent = node;
  node->childs[1] = leaf;
  leaf->parent = node;
  replaceChild(tree, prev, at, node);
  // Widen the ancestors until one already holds the new box.
  for (btDbvtNode* child = node; prev && !prev->volume.Contain(child->volume); child = prev, prev = prev->parent)
    Merge(prev->childs[0]->volume, prev->childs[1]->volume, prev->volume);
  if (double(depth + 1) > std::log(double(tree.m_leaves)) / std::log(1 / kShare) + 1) rebalanceAbove(tree, leaf);
  return leaf;
}

btBroadphaseProxy* Broadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                           void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                           btDispatcher* dispatcher) {
  const auto* object = static_cast<const btCollisionObject*>(userPtr);
  if (!object || !object->isStaticObject())
    return btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup,
                                         collisionFilterMask, dispatcher);
  auto* proxy = new (btAlignedAlloc(sizeof(btDbvtProxy), 16))
      btDbvtProxy(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
  const btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
  proxy->stage = STAGECOUNT;
  proxy->m_uniqueId = ++m_gid;
  proxy->leaf = insertBalanced(m_sets[FIXED_SET], volume, proxy, ties_);
  // The settled list, where Bullet keeps the proxies of the settled tree.
  proxy->links[0] = nullptr;
  proxy->links[1] = m_stageRoots[STAGECOUNT];
  if (m_stageRoots[STAGECOUNT]) m_stageRoots[STAGECOUNT]->links[0] = proxy;
  m_stageRoots[STAGECOUNT] = proxy;
  // Only what moves can meet it.
  PairMaker pairs;
  pairs.broadphase = this;
  pairs.proxy = proxy;
  m_sets[DYNAMIC_SET].collideTV(m_sets[DYNAMIC_SET].m_root, volume, pairs);
  return proxy;
}

}  // namespace hantu
