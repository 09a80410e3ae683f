// The broadphase's settled tree: balanced whatever order static geometry arrives in, and static
// colliders paired only with what moves.
#include "platform/physics/Broadphase.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "PhysicsFixture.h"

using namespace hantu;
using namespace hantu::testing;

namespace {

// Checks every link and box of a tree; returns the leaves' data.
std::vector<void*> checkTree(const btDbvt& tree) {
  // Walks the tree with its own stack rather than by recursion, so a badly unbalanced tree of
  // thousands of levels cannot exhaust the call stack. An empty tree gives an empty list.
  std::vector<void*> data;
  if (!tree.m_root) return data;
  EXPECT_EQ(tree.m_root->parent, nullptr);
  std::vector<const btDbvtNode*> stack{tree.m_root};
  while (!stack.empty()) {
    const btDbvtNode* node = stack.back();
    stack.pop_back();
    // A Bullet leaf keeps its data in the same storage an inner node uses for its first child, so
    // the kind of node must be known before either is read.
    if (node->isleaf()) {
      data.push_back(node->data);
      continue;
    }
    for (const btDbvtNode* child : node->childs) {
      EXPECT_EQ(child->parent, node);
      EXPECT_TRUE(node->volume.Contain(child->volume)) << "a box outside its parent is never found";
      stack.push_back(child);
    }
  }
  // Catches a tree whose stored leaf count has drifted from the leaves that can be reached from
  // the root.
  EXPECT_EQ(int(data.size()), tree.m_leaves);
  return data;
}

struct OrderCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table capture nothing. The generator is passed
  // by reference so that successive calls go on drawing from one sequence.
  Vec3 (*place)(int i, std::mt19937& random);
};

// Each entry is an arrival order that could unbalance a tree in its own way. In the grid, i = 130
// gives column 2 and row 2, so x = 6 and z = 6; in the few piles, i = 5 gives x = 10, on top of i
// = 1.
const OrderCase kOrders[] = {
    {"piled_at_one_point", [](int, std::mt19937&) { return Vec3{0, 0.5f, 0}; }},
    {"a_row_in_order", [](int i, std::mt19937&) { return Vec3{float(i) * 2, 0.5f, 0}; }},
    {"a_grid_row_by_row", [](int i, std::mt19937&) { return Vec3{float(i % 64) * 3, 0.5f, float(i / 64) * 3}; }},
    {"scattered", [](int, std::mt19937& r) {
       std::uniform_real_distribution<float> d(-200, 200);
       return Vec3{d(r), 0.5f, d(r)};
     }},
    {"a_few_piles", [](int i, std::mt19937&) { return Vec3{float(i % 4) * 10, 0.5f, 0}; }},
};

class SettledTreeTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(SettledTreeTest, stays_shallow_and_whole_through_inserts_and_removals) {
  constexpr int kCount = 4096;
  // The fixed seed makes the scattered case place the same boxes on every run.
  std::mt19937 random(7);
  btDbvt tree;
  std::vector<btDbvtNode*> leaves;
  unsigned ties = 0;
  auto add = [&](int i) {
    const Vec3 c = GetParam().place(i, random);
    const btDbvtVolume box = btDbvtVolume::FromCE(btVector3(c.x, c.y, c.z), btVector3(0.5f, 0.5f, 0.5f));
    // The data is only a tag and is never dereferenced. Adding 1 keeps the first leaf from
    // carrying a null pointer, so all tags are distinct and non-null.
    leaves.push_back(Broadphase::insertBalanced(tree, box, reinterpret_cast<void*>(intptr_t(i + 1)), ties));
  };
  for (int i = 0; i < kCount; ++i) add(i);
  // For 4096 leaves log2 is 12, so the bound is 2 * 12 + 2 = 26 levels. A tree grown as a chain
  // would be thousands deep.
  const int bound = int(2 * std::log2(double(kCount))) + 2;
  EXPECT_LE(btDbvt::maxdepth(tree.m_root), bound);
  std::vector<void*> data = checkTree(tree);
  EXPECT_EQ(std::set<void*>(data.begin(), data.end()).size(), size_t(kCount)) << "every leaf once";

  // Half go (Bullet's own removal), as many come back.
  for (int i = 0; i < kCount; i += 2) tree.remove(leaves[size_t(i)]);
  // Indices 4096 to 6143 add 2048 leaves, as many as were removed, so the tree is back at 4096 and
  // the same kind of bound applies. Two extra levels are allowed for the gaps the removals leave,
  // 28 in all.
  for (int i = kCount; i < kCount + kCount / 2; ++i) add(i);
  EXPECT_LE(btDbvt::maxdepth(tree.m_root), bound + 2);
  EXPECT_EQ(checkTree(tree).size(), size_t(kCount));
}

INSTANTIATE_TEST_SUITE_P(Orders, SettledTreeTest, ::testing::ValuesIn(kOrders),
                         [](const auto& info) { return std::string(info.param.name); });

// Counts what the pair filter is asked, and passes everything but static pairs.
struct CountingFilter : btOverlapFilterCallback {
  // Mutable because Bullet's callback is const, yet has to count.
  mutable int staticPairs = 0;
  mutable int otherPairs = 0;
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    // The collision world stores the collision object itself as the proxy's client object, which
    // makes this cast valid. A callback set on the pair cache also replaces Bullet's own group and
    // mask test, so the return value alone decides whether the pair is kept.
    auto* oa = static_cast<btCollisionObject*>(a->m_clientObject);
    auto* ob = static_cast<btCollisionObject*>(b->m_clientObject);
    const bool both = oa->isStaticObject() && ob->isStaticObject();
    ++(both ? staticPairs : otherPairs);
    return !both;
  }
};

class BulletPileTest : public ::testing::Test {
 protected:
  // Declaration order matters: the world uses the dispatcher, the broadphase and the
  // configuration, so they are built before it and destroyed after it.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  Broadphase broadphase;
  btCollisionWorld bullet{&dispatcher, &broadphase, &config};
  CountingFilter filter;
  btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
  btSphereShape ball{0.5f};
  std::vector<std::unique_ptr<btCollisionObject>> objects;

  BulletPileTest() {
    // Detection then refreshes the boxes of active objects only, and sleeping statics are left
    // where they were inserted.
    bullet.setForceUpdateAllAabbs(false);
    bullet.getPairCache()->setOverlapFilterCallback(&filter);
  }
  ~BulletPileTest() override {
    // The objects are declared last and so are freed before the world. They must leave it first,
    // or its destructor would reach into freed memory.
    for (auto& o : objects) bullet.removeCollisionObject(o.get());
  }
  btCollisionObject& add(btCollisionShape& shape, btVector3 at, bool isStatic) {
    objects.push_back(std::make_unique<btCollisionObject>());
    btCollisionObject& o = *objects.back();
    o.setCollisionShape(&shape);
    // The movers are kinematic, which Bullet does not count as static, so the filter sees a ball
    // and a box as a mixed pair.
    o.setCollisionFlags(isStatic ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT);
    o.setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    // Adding computes the object's box from its shape and transform, so both have to be set by
    // now.
    bullet.addCollisionObject(&o);
    if (isStatic) o.setActivationState(ISLAND_SLEEPING);
    return o;
  }
  int pairs() { return bullet.getPairCache()->getNumOverlappingPairs(); }
};

TEST_F(BulletPileTest, static_pile_is_never_paired_with_itself_but_meets_what_moves) {
  // Something moving is there first; the pile arrives on it.
  add(ball, btVector3(0, 0.5f, 0), false);
  for (int i = 0; i < 2000; ++i) add(box, btVector3(0, 0.5f, 0), true);
  bullet.performDiscreteCollisionDetection();
  // The filter must not even be asked. Pairing the pile with itself would mean 2000 * 1999 / 2,
  // nearly two million questions, even if each were answered with no.
  EXPECT_EQ(filter.staticPairs, 0);
  EXPECT_EQ(pairs(), 2000);
  // Something moving arrives later and moves off.
  add(ball, btVector3(0.3f, 0.5f, 0), false);
  bullet.performDiscreteCollisionDetection();
  EXPECT_EQ(pairs(), 4000 + 1);  // both balls overlap each other too
  EXPECT_EQ(filter.staticPairs, 0);
}

TEST_F(BulletPileTest, rays_and_removals_see_the_settled_tree) {
  // The ray runs from z = 10 to z = -10 along x = 0. It meets this box at z = 5.5, before the
  // row's first box at z = 0.5.
  btCollisionObject& first = add(box, btVector3(0, 0.5f, 5), true);
  for (int i = 0; i < 300; ++i) add(box, btVector3(float(i), 0.5f, 0), true);
  btCollisionWorld::ClosestRayResultCallback ray(btVector3(0, 0.5f, 10), btVector3(0, 0.5f, -10));
  bullet.rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
  ASSERT_TRUE(ray.hasHit());
  EXPECT_EQ(ray.m_collisionObject, &first);
  bullet.removeCollisionObject(&first);
  btCollisionWorld::ClosestRayResultCallback again(btVector3(0, 0.5f, 10), btVector3(0, 0.5f, -10));
  bullet.rayTest(again.m_rayFromWorld, again.m_rayToWorld, again);
  ASSERT_TRUE(again.hasHit());
  // The removed object is still owned by the fixture, so its address remains good for comparing.
  EXPECT_NE(again.m_collisionObject, &first);
  // No detection pass has run in this test, so the boxes are expected to be in the fixed set from
  // the moment they were added.
  EXPECT_EQ(checkTree(broadphase.m_sets[btDbvtBroadphase::FIXED_SET]).size(), 300u);
}

TEST_F(PhysicsTest, ball_dropped_on_a_pile_of_props_lands_on_top) {
  for (int i = 0; i < 500; ++i) box("Peti", {0, 0.5f, 0});
  Rigidbody& rb = ball("Bola", {0.2f, 3, 0}, 0.25f, true);
  steps(100);
  // The pile's top is at y = 1 and the ball's radius is 0.25, so its centre rests at 1.25.
  EXPECT_NEAR(rb.transform().position().y, 1.25f, 0.05f);
  // A prop placed where the resting ball is still meets it.
  box("Baru", {3, 0.5f, 0});
  // Starts 0.15 above the resting height, so the ball has to fall onto the new prop to pass.
  rb.transform().setPosition({3, 1.4f, 0});
  steps(60);
  EXPECT_NEAR(rb.transform().position().y, 1.25f, 0.05f);
}

}  // namespace
