/*
 * Tests a spatial index of boxes queried by spheres, first alone and then as part of the physics
 * world. The index tests compare its answers with a full scan of a plain copy, or with ids worked
 * out by hand. The world tests compare overlapSphere with distances computed from the objects'
 * transforms, or probe where a shape is and where it was. Random sequences start from fixed seeds,
 * so a failure can be repeated. In the index tests, changes must go through the fixture's add,
 * move and remove wherever the full scan is used, or the copy no longer matches.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/physics/SpatialIndex.h"
#include "TestSupport.h"

using namespace hantu;
using namespace hantu::testing;

namespace {

using Id = SpatialIndex::Id;

// An axis-aligned box given by its centre and half its size on each axis, so half {1, 1, 1} is a
// box two units wide.
struct Item {
  Vec3 centre;
  Vec3 half;
};

// The same test as the index's, over every item: what a query must return.
bool touches(const Item& b, Vec3 c, float r) {
  // The gap between the point and the box along one axis, 0 when the point lies within the box's
  // span. For a box at 0 with half size 1 and a point at x 3 it is 3 - 1 = 2.
  const float dx = std::max(std::fabs(b.centre.x - c.x) - b.half.x, 0.0f);
  const float dy = std::max(std::fabs(b.centre.y - c.y) - b.half.y, 0.0f);
  const float dz = std::max(std::fabs(b.centre.z - c.z) - b.half.z, 0.0f);
  // Compares squares to avoid a root. The comparison includes equality, so a sphere that just
  // reaches the surface counts as touching.
  return dx * dx + dy * dy + dz * dz <= r * r;
}

// Keeps a plain copy of what was put in, to check the index against.
class SpatialIndexTest : public ::testing::Test {
 protected:
  SpatialIndex index{4.0f};
  // Ordered by id, which is why expected() needs no sort before its result is compared with
  // query().
  std::map<Id, Item> items;
  int tokens[1] = {};  // something for item pointers to point at

  // The id is looked up before it is stored, because a duplicate would otherwise silently
  // overwrite the earlier entry and the scan would lose an item.
  Id add(Vec3 centre, Vec3 half) {
    Id id = index.insert(tokens, centre, half);
    EXPECT_EQ(items.count(id), 0u) << "id " << id << " handed out twice";
    items[id] = {centre, half};
    return id;
  }
  void move(Id id, Vec3 centre, Vec3 half) {
    index.move(id, centre, half);
    items[id] = {centre, half};
  }
  void remove(Id id) {
    index.remove(id);
    items.erase(id);
  }

  // Sorted because the order in which the index reports ids is not part of what is tested.
  // Duplicates are kept on purpose: an id reported twice makes the vectors differ.
  std::vector<Id> query(Vec3 c, float r) const {
    std::vector<Id> out;
    index.query(c, r, [&](Id id) { out.push_back(id); });
    std::sort(out.begin(), out.end());
    return out;
  }
  std::vector<Id> expected(Vec3 c, float r) const {
    std::vector<Id> out;
    for (const auto& [id, item] : items)
      if (touches(item, c, r)) out.push_back(id);
    return out;
  }
};

TEST_F(SpatialIndexTest, answers_like_a_full_scan_through_inserts_moves_and_removals) {
  std::mt19937 rng(7);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  auto somewhere = [&] { return Vec3{uniform(-60, 60), uniform(-5, 5), uniform(-60, 60)}; };
  // Roughly one box in ten is a wide slab and one a point; the others stay under 4 units across in
  // x and z.
  auto someSize = [&]() -> Vec3 {
    switch (rng() % 10) {
      case 0: return {uniform(3, 40), uniform(0.1f, 2), uniform(3, 40)};  // slabs, on the large list
      case 1: return {0, 0, 0};                                           // a point
      default: return {uniform(0.05f, 1.9f), uniform(0.05f, 2), uniform(0.05f, 1.9f)};
    }
  };
  std::vector<Id> live;
  int queries = 0;
  for (int op = 0; op < 4000; ++op) {
    // Out of ten, four picks insert, two nudge, two teleport and two remove. Inserts outnumber
    // removals two to one, so the population grows to around 800 items by the end.
    const unsigned pick = rng() % 10;
    if (live.empty() || pick < 4) {
      live.push_back(add(somewhere(), someSize()));
    } else if (pick < 6) {
      // A small step, mostly staying in the cell.
      Id id = live[rng() % live.size()];
      Item it = items[id];
      move(id, it.centre + Vec3{uniform(-0.3f, 0.3f), uniform(-0.3f, 0.3f), uniform(-0.3f, 0.3f)}, it.half);
    } else if (pick < 8) {
      // A teleport, perhaps growing or shrinking onto or off the large list.
      Id id = live[rng() % live.size()];
      // The old half size is read before move() overwrites the entry, so two times in three the
      // item keeps its size.
      move(id, somewhere(), rng() % 3 == 0 ? someSize() : items[id].half);
    } else {
      size_t k = rng() % live.size();
      remove(live[k]);
      // Fills the hole with the last id so that removal stays cheap; the order of `live` carries
      // no meaning. If k is the last slot this assigns it to itself, and pop_back still drops the
      // right id.
      live[k] = live.back();
      live.pop_back();
    }
    // Comparing after every operation would be slow, so it happens at operations 0, 40, up to
    // 3960: 100 rounds of 25 queries, 2500 in all. The count at the end guards against the loop
    // quietly checking less.
    if (op % 40 != 0) continue;
    ASSERT_EQ(index.size(), items.size());
    for (int q = 0; q < 25; ++q) {
      // The first query of each round reaches everything: centres lie within 60 of the origin and
      // slabs add at most 40. It shows whether any item was lost or listed twice.
      const float r = q == 0 ? 500.0f : uniform(0, 12);  // one wider than the populated area
      // Queries 1, 6, 11, 16 and 21 are centred on a live item, so they must find at least that
      // one even with a tiny radius. The empty test also keeps the modulo from dividing by zero.
      const Vec3 c = q % 5 == 1 && !live.empty() ? items[live[rng() % live.size()]].centre : somewhere();
      ASSERT_EQ(query(c, r), expected(c, r)) << "after " << op << " operations, query at (" << c.x << ", " << c.y
                                             << ", " << c.z << ") radius " << r;
      ++queries;
    }
  }
  EXPECT_GT(queries, 2000);
}

TEST_F(SpatialIndexTest, an_item_roaming_across_thousands_of_cells_is_found_where_it_is_and_nowhere_else) {
  const Id still = add({2, 0, 2}, {0.5f, 0.5f, 0.5f});
  const Id walker = add({0, 0, 0}, {0.5f, 0.5f, 0.5f});
  for (int i = 1; i <= 5000; ++i) {
    const Vec3 was = items[walker].centre;
    // Moves 3.7 along x each step, out to 18500, while z runs down to -489.6 and jumps back to 0
    // every 97 steps.
    const Vec3 now{float(i) * 3.7f, 0, float(i % 97) * -5.1f};
    move(walker, now, {0.5f, 0.5f, 0.5f});
    ASSERT_EQ(query(now, 0.1f), std::vector<Id>{walker}) << "step " << i;
    // The old spot must be empty at once: the box now starts 3.7 - 0.5 = 3.2 away in x, far
    // outside the 0.1 radius. A stale entry left behind would show up here.
    ASSERT_TRUE(query(was, 0.1f).empty()) << "step " << i;
  }
  EXPECT_EQ(query({2, 0, 2}, 0.1f), std::vector<Id>{still});
  EXPECT_EQ(index.size(), 2u);
}

TEST_F(SpatialIndexTest, a_box_growing_within_its_cell_is_reached_at_its_new_size) {
  const Id id = add({1, 0, 1}, {0.1f, 0.1f, 0.1f});
  // The query reaches x -0.8 and the small box starts at 0.9. After growing, the box reaches -0.9,
  // a gap of 0.6 within the radius of 0.7. The centre never changes, so the new extent alone must
  // make it reachable.
  EXPECT_TRUE(query({-1.5f, 0, 1}, 0.7f).empty());
  move(id, {1, 0, 1}, {1.9f, 1, 1.9f});  // now reaching x -0.9, in the next cell over
  EXPECT_EQ(query({-1.5f, 0, 1}, 0.7f), std::vector<Id>{id});
}

TEST_F(SpatialIndexTest, a_keyed_query_finds_the_touching_boxes_of_its_key_as_they_are_refiled_and_moved) {
  // Goes to the index directly, since the fixture's copy holds no keys.
  auto keyed = [&](Vec3 c, float r, uint32_t key) {
    std::vector<Id> out;
    index.query(c, r, key, [&](Id id) { out.push_back(id); });
    std::sort(out.begin(), out.end());
    return out;
  };
  // The expected lists below are written in insertion order and compared with sorted ids, so they
  // rely on a fresh index handing out rising ids.
  const Id near7 = index.insert(tokens, {1, 0, 1}, {0.5f, 0.5f, 0.5f}, 7);
  const Id near8 = index.insert(tokens, {1.5f, 0, 1}, {0.5f, 0.5f, 0.5f}, 8);
  const Id far7 = index.insert(tokens, {30, 0, 30}, {0.5f, 0.5f, 0.5f}, 7);
  const Id wide7 = index.insert(tokens, {0, -1, 0}, {50, 1, 50}, 7);  // on the list of wide boxes
  // near8 touches this sphere too and is left out only by its key. The wide box has its top at y
  // 0, so it is within reach.
  EXPECT_EQ(keyed({1, 0, 1}, 1, 7), (std::vector<Id>{near7, wide7}));
  EXPECT_EQ(keyed({1, 0, 1}, 1, 8), std::vector<Id>{near8});
  EXPECT_TRUE(keyed({1, 0, 1}, 1, 9).empty());
  // Changes keys without moving anything, once for a box in a cell and once for one on the wide
  // list, since both have to answer under the new key.
  index.setKey(near8, 7);
  index.setKey(wide7, 9);
  EXPECT_EQ(keyed({1, 0, 1}, 1, 7), (std::vector<Id>{near7, near8}));
  EXPECT_EQ(index.keyOf(wide7), 9u);
  // Moves and changes the key in one call. The variable names keep the first keys: from here near7
  // and far7 are under 8, near8 under 7 and wide7 under 9.
  index.move(far7, {1, 0, 2}, {0.5f, 0.5f, 0.5f}, 8);  // into the queried cell, under another key
  index.move(near7, {1, 0, 1}, {0.5f, 0.5f, 0.5f}, 8);  // staying in its cell
  EXPECT_EQ(keyed({1, 0, 1}, 1, 8), (std::vector<Id>{near7, far7}));
  EXPECT_EQ(keyed({1, 0, 1}, 1, 7), std::vector<Id>{near8});
}

TEST_F(SpatialIndexTest, a_keyed_query_in_a_crowded_cell_hands_over_every_touching_box_of_its_key_once) {
  // More boxes than are handed over at a time, keys mixed in runs, half of them out of reach.
  std::vector<Id> wanted;
  for (int i = 0; i < 1000; ++i) {
    // Runs of seven: i 0 to 6 get key 5, 7 to 20 get key 6, 21 to 27 get key 5 again.
    const uint32_t key = (i / 7) % 3 == 0 ? 5 : 6;
    // Odd boxes sit at y 20, about 19.8 from the query centre and out of reach. Of the 336 boxes
    // with key 5, 168 remain to be found.
    const float y = i % 2 == 0 ? 0.0f : 20.0f;
    const Id id = index.insert(tokens, {1 + (i % 10) * 0.1f, y, 1}, {0.2f, 0.2f, 0.2f}, key);
    if (key == 5 && y == 0) wanted.push_back(id);
  }
  std::vector<Id> out;
  index.query({1.5f, 0, 1}, 1, 5, [&](Id id) { out.push_back(id); });
  std::sort(out.begin(), out.end());
  // `wanted` is in insertion order and not sorted, so this too relies on rising ids. A box handed
  // over twice or dropped between batches makes the lists differ.
  EXPECT_EQ(out, wanted);
}

TEST_F(SpatialIndexTest, removed_items_are_never_reported_and_their_ids_serve_again) {
  const Id a = add({0, 0, 0}, {1, 1, 1});
  const Id b = add({1, 0, 0}, {1, 1, 1});
  remove(a);
  EXPECT_EQ(query({0, 0, 0}, 0.5f), std::vector<Id>{b});
  int other = 0;
  // Inserted with a different pointer than the others, so the check on item() shows that the
  // reused id refers to the new item and kept nothing from the removed one.
  const Id c = index.insert(&other, {-1, 0, 0}, {1, 1, 1});
  EXPECT_EQ(c, a);
  EXPECT_EQ(index.item(c), &other);
  EXPECT_EQ(index.centre(c), (Vec3{-1, 0, 0}));
}

struct EdgeCase {
  const char* name;
  Vec3 centre, half;
  Vec3 query;
  float radius;
  bool found;
};

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// Past the corner the gaps are 1 and 1, a distance of about 1.414, just over the radius of 1.4.
// Over the slab only the y gap of 0.5 counts, although its centre is far off. At 4e9 neighbouring
// floats are 256 apart, so adding the half size rounds back to the centre; the query there uses
// the same centre and still has to find the box.
const EdgeCase kEdgeCases[] = {
    {"surface_exactly_at_the_radius", {0, 0, 0}, {1, 1, 1}, {3, 0, 0}, 2, true},
    {"just_short_of_the_surface", {0, 0, 0}, {1, 1, 1}, {3, 0, 0}, 1.99f, false},
    {"past_a_corner_the_distance_is_diagonal", {0, 0, 0}, {1, 1, 1}, {2, 2, 0}, 1.4f, false},
    {"centre_inside_the_box", {0, 0, 0}, {1, 1, 1}, {0.5f, 0, 0}, 0, true},
    {"wide_slab_whose_centre_is_far_away", {0, 0, 0}, {50, 0.5f, 50}, {49, 1, -49}, 0.6f, true},
    {"tall_thin_post_reached_from_above", {0, 0, 0}, {0.1f, 30, 0.1f}, {0, 31, 0}, 1.5f, true},
    {"far_beyond_the_grid_s_reach", {4e9f, 0, -4e9f}, {1, 1, 1}, {4e9f, 0, -4e9f}, 1, true},
    {"far_item_not_seen_from_home", {4e9f, 0, -4e9f}, {1, 1, 1}, {0, 0, 0}, 100, false},
    {"a_box_that_is_not_a_number_is_never_found", {kNaN, 0, 0}, {1, 1, 1}, {0, 0, 0}, 1e6f, false},
    {"an_unbounded_query_finds_everything", {30, 0, 30}, {1, 1, 1}, {0, 0, 0}, kInf, true},
};

class SpatialIndexEdgeTest : public SpatialIndexTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(SpatialIndexEdgeTest, finds_boxes_that_touch_the_sphere) {
  const EdgeCase& e = GetParam();
  const Id id = add(e.centre, e.half);
  add({-200, 0, -200}, {1, 1, 1});  // company, so the grid is not empty
  const std::vector<Id> found = query(e.query, e.radius);
  // Counts only the case's own id, because the unbounded query also returns the second box.
  // Exactly one is required, so a double report fails as well.
  EXPECT_EQ(std::count(found.begin(), found.end(), id), e.found ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Edges, SpatialIndexEdgeTest, ::testing::ValuesIn(kEdgeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Sphere queries through the physics world's index, in a scene that keeps moving: bodies
// bounce about, a compound body spins, a kinematic body and static geometry are moved by game
// code (one through its parent), and colliders come and go. After every step each query must
// find what the geometry says, worked out here from the objects' transforms.
class MovingSceneQueryTest : public PhysicsTest {
 protected:
  std::mt19937 rng{11};
  float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
  Vec3 somewhere(float spread = 12) { return {uniform(-spread, spread), uniform(-1, 4), uniform(-spread, spread)}; }

  // How far p lies outside the collider's shape (at most 0 inside), from the object alone.
  static double distanceTo(const Collider& c, Vec3 p) {
    // Radii, heights and sizes are used as they stand, with no scale applied, so objects measured
    // here must keep a scale of one.
    const Transform& t = c.transform();
    if (auto* s = dynamic_cast<const SphereCollider*>(&c)) return (p - t.transformPoint(s->center)).length() - s->radius;
    if (auto* k = dynamic_cast<const CapsuleCollider*>(&c)) {
      Vec3 local{};
      local[k->direction] = 1;
      const Vec3 axis = t.rotation() * local;
      const Vec3 mid = t.transformPoint(k->center);
      // Height includes the round ends: height 4 and radius 0.5 leave a middle segment reaching
      // 1.5 either way. When the height is less than the diameter this is 0 and the capsule is
      // measured as a sphere.
      const float half = std::max(0.0f, k->height * 0.5f - k->radius);
      const float along = std::clamp(dot(p - mid, axis), -half, half);
      return (p - (mid + axis * along)).length() - k->radius;
    }
    // Whatever is neither sphere nor capsule is taken to be a box and dereferenced without a
    // check, so no other collider type may be put in `everything`.
    auto* b = dynamic_cast<const BoxCollider*>(&c);
    // Turns the point into the box's own frame, where the faces line up with the axes and each
    // axis can be measured separately. Inside the box the result is 0, not negative as for the
    // other shapes, which is enough because query radii are positive.
    const Vec3 local = t.rotation().inverse() * (p - t.transformPoint(b->center));
    double outside = 0;
    for (int i = 0; i < 3; ++i) {
      const double d = std::max(0.0, std::fabs(double(local[i])) - double(b->size[i]) * 0.5);
      outside += d * d;
    }
    return std::sqrt(outside);
  }

  std::vector<Collider*> colliders() {
    std::vector<Collider*> out;
    for (SceneObject* o : everything)
      for (Collider* c : o->getComponents<Collider>()) out.push_back(c);
    return out;
  }

  // Plain pointers that are followed every frame, so an object that gets destroyed must not be
  // listed here.
  std::vector<SceneObject*> everything;
  SceneObject& keep(SceneObject& o) {
    everything.push_back(&o);
    return o;
  }
};

TEST_F(MovingSceneQueryTest, queries_find_what_the_geometry_says_after_every_step) {
  world.time().fixedDeltaTime = kStep;
  keep(ground(-1));
  for (int i = 0; i < 12; ++i) {
    SceneObject& o = keep(box("Crate", somewhere(), {uniform(0.3f, 3), uniform(0.3f, 2), uniform(0.3f, 3)}, i % 4 == 0));
    o.transform().setRotation(Quat::euler(uniform(0, 90), uniform(0, 360), 0));
  }
  for (int i = 0; i < 6; ++i) {
    SceneObject& o = keep(world.createObject("Post"));
    o.transform().setPosition(somewhere());
    o.transform().setRotation(Quat::euler(uniform(0, 180), uniform(0, 180), 0));
    auto& k = o.addComponent<CapsuleCollider>();
    k.radius = uniform(0.1f, 0.6f);
    // Drawn independently of the radius, so some posts come out shorter than they are wide.
    k.height = uniform(0.5f, 4);
    k.direction = i % 3;
    k.refresh();
  }
  std::vector<Rigidbody*> balls;
  for (int i = 0; i < 20; ++i) {
    Rigidbody& rb = ball("Ball", somewhere(), uniform(0.2f, 0.8f));
    keep(rb.object());
    rb.setVelocity({uniform(-6, 6), uniform(-1, 1), uniform(-6, 6)});
    balls.push_back(&rb);
  }
  // A spinning body of two child shapes, off its centre.
  SceneObject& spinner = keep(world.createObject("Spinner"));
  spinner.transform().setPosition({3, 1, -2});
  SceneObject& arm = keep(world.createObject("Arm", &spinner.transform()));
  arm.transform().setLocalPosition({1.5f, 0, 0});
  arm.transform().setLocalRotation(Quat::euler(0, 0, 30));
  arm.addComponent<BoxCollider>().setSize({2, 0.3f, 0.3f});
  SceneObject& knob = keep(world.createObject("Knob", &spinner.transform()));
  knob.transform().setLocalPosition({-1, 0.5f, 0});
  knob.addComponent<SphereCollider>().radius = 0.4f;
  knob.getComponent<SphereCollider>()->refresh();
  // The body goes on the parent and the shapes on its children, so spinning it has to carry both
  // shapes along. Without gravity it does not simply drop away.
  auto& spin = spinner.addComponent<Rigidbody>();
  spin.useGravity = false;
  spin.setAngularVelocity({0.3f, 2, 0.5f});
  // Moved by game code: a kinematic body, and a static crate through its parent.
  SceneObject& lift = keep(world.createObject("Lift"));
  lift.addComponent<SphereCollider>().radius = 0.7f;
  lift.getComponent<SphereCollider>()->refresh();
  lift.addComponent<Rigidbody>().isKinematic = true;
  SceneObject& cart = keep(world.createObject("Cart"));
  SceneObject& load = keep(world.createObject("Load", &cart.transform()));
  load.transform().setLocalPosition({0, 1, 0});
  load.addComponent<BoxCollider>().setSize({1, 1, 1});

  int checked = 0;
  for (int frame = 0; frame < 120; ++frame) {
    lift.transform().setPosition({std::sin(frame * 0.1f) * 8, 1, std::cos(frame * 0.07f) * 8});
    if (frame % 7 == 0) cart.transform().setPosition(somewhere());
    // Picks a different ball each time: frames 0, 11, 22 and so on to 110 give indices 0, 11, 2,
    // 13 up to 10.
    if (frame % 11 == 0) balls[size_t(frame) % balls.size()]->transform().setPosition(somewhere());  // a teleport
    if (frame % 13 == 5) {
      // Colliders come and go.
      SceneObject& extra = box("Extra", somewhere(), {1, 1, 1});
      // Frames 5, 31, 57, 83 and 109 create and destroy the object before the step; frames 18, 44,
      // 70 and 96 keep it, so the collider list grows by four during the run.
      if (frame % 26 == 5)
        world.destroy(extra);  // never listed, and gone for good at the end of the frame
      else
        keep(extra);
    }
    steps(1);
    // Gathered again every frame because kept extras join the scene.
    const std::vector<Collider*> all = colliders();
    for (int q = 0; q < 20; ++q) {
      const Vec3 c = somewhere(14);
      const float r = uniform(0.1f, 6);
      const std::vector<Collider*> found = physics().overlapSphere(c, r);
      for (Collider* col : all) {
        const double d = distanceTo(*col, c);
        // Asks for exactly one entry, so a collider reported twice counts as missed when it is
        // clearly in reach.
        const bool listed = std::count(found.begin(), found.end(), col) == 1;
        // Within a hair of the surface either answer is right.
        if (d < r - 1e-3 && !listed) ADD_FAILURE() << col->object().name() << " missed at frame " << frame;
        if (d > r + 1e-3 && listed) ADD_FAILURE() << col->object().name() << " listed at frame " << frame;
        ++checked;
      }
      // Also catches repeats of colliders that lie near the surface, where the two checks above
      // say nothing.
      EXPECT_EQ(std::set<Collider*>(found.begin(), found.end()).size(), found.size());
    }
  }
  // 120 frames of 20 queries make 2400, so this needs more than 20 colliders per query on average
  // and fails if the list came out nearly empty.
  EXPECT_GT(checked, 50000);
  // The scene kept moving: the balls are not where they started, nor all asleep.
  int awake = 0;
  for (Rigidbody* rb : balls) awake += !rb->isSleeping();
  EXPECT_GT(awake, 5);
}

// Every way a collider's shape gets placed or moved between steps, each checked on its own:
// the query must find the shape where it now is and not where it was. `act` builds the scene
// and does the thing; it returns the object whose collider is looked for.
struct PlacementCase {
  const char* name;
  std::function<SceneObject&(World&, PhysicsWorld&)> act;
  Vec3 now;
  Vec3 before;  // far from `now`: nothing else is there
};

// Without gravity the ball stays where it was put, or moves only by the velocity a case gives it,
// so its position after a number of steps can be worked out by hand.
Rigidbody& floatingBall(World& world, const std::string& name, Vec3 at) {
  SceneObject& o = world.createObject(name);
  o.transform().setPosition(at);
  o.addComponent<SphereCollider>().radius = 0.5f;
  o.getComponent<SphereCollider>()->refresh();
  auto& rb = o.addComponent<Rigidbody>();
  rb.useGravity = false;
  return rb;
}

const PlacementCase kPlacementCases[] = {
    {"a_new_body_before_any_step",
     [](World& w, PhysicsWorld&) -> SceneObject& { return floatingBall(w, "Ball", {4, 0, 0}).object(); },
     {4, 0, 0}, {-30, 0, 0}},
    {"a_sleeping_body_whose_collider_was_rebuilt",
     [](World& w, PhysicsWorld&) -> SceneObject& {
       Rigidbody& rb = floatingBall(w, "Ball", {4, 0, 0});
       rb.sleep();
       // The query sits at x 5.8 with radius 0.3 and so starts at 5.5. The old ball ended at 4.5
       // and the new one ends at 6, so only the rebuilt shape can be found.
       rb.object().getComponent<SphereCollider>()->setRadius(2);
       return rb.object();
     },
     {5.8f, 0, 0}, {-30, 0, 0}},
    {"a_body_teleported_then_synced",
     [](World& w, PhysicsWorld& p) -> SceneObject& {
       Rigidbody& rb = floatingBall(w, "Ball", {-30, 0, 0});
       // Lets the body go through a step at the old place first, so the sync has a real move to
       // carry over.
       w.step(0.02f);
       rb.transform().setPosition({4, 0, 0});
       p.syncTransforms();
       return rb.object();
     },
     {4, 0, 0}, {-30, 0, 0}},
    {"static_geometry_moved_then_synced",
     [](World& w, PhysicsWorld& p) -> SceneObject& {
       SceneObject& crate = w.createObject("Crate");
       crate.transform().setPosition({-30, 0, 0});
       crate.addComponent<BoxCollider>();
       crate.transform().setPosition({4, 0, 0});
       p.syncTransforms();
       return crate;
     },
     {4, 0, 0}, {-30, 0, 0}},
    {"a_trigger_carried_by_a_moving_body",
     [](World& w, PhysicsWorld&) -> SceneObject& {
       Rigidbody& rb = floatingBall(w, "Ball", {-30, 0, 0});
       SceneObject& zone = w.createObject("Zone", &rb.transform());
       // Three units above the ball, so a query at the zone cannot reach the ball and the target
       // is the only possible hit.
       zone.transform().setLocalPosition({0, 3, 0});
       zone.addComponent<BoxCollider>().setTrigger(true);
       // 34 units a second for 0.02 seconds is 0.68 a step, so 50 steps cover the 34 units from
       // -30 to 4. The 51st lets the trigger arrive there, while the ball itself is already at
       // 4.68.
       rb.setVelocity({34, 0, 0});
       for (int i = 0; i < 51; ++i) w.step(0.02f);  // a trigger follows one step behind
       return zone;
     },
     {4, 3, 0}, {-30, 3, 0}},
    {"a_trigger_added_under_a_body_before_any_step",
     [](World& w, PhysicsWorld&) -> SceneObject& {
       Rigidbody& rb = floatingBall(w, "Ball", {4, 0, 0});
       SceneObject& zone = w.createObject("Zone", &rb.transform());
       zone.transform().setLocalPosition({0, 3, 0});
       zone.addComponent<BoxCollider>().setTrigger(true);
       return zone;
     },
     {4, 3, 0}, {-30, 3, 0}},
    {"a_trigger_on_a_body_teleported_then_synced",
     [](World& w, PhysicsWorld& p) -> SceneObject& {
       Rigidbody& rb = floatingBall(w, "Ball", {-30, 0, 0});
       SceneObject& zone = w.createObject("Zone", &rb.transform());
       zone.transform().setLocalPosition({0, 3, 0});
       zone.addComponent<BoxCollider>().setTrigger(true);
       w.step(0.02f);
       rb.transform().setPosition({4, 0, 0});
       p.syncTransforms();
       return zone;
     },
     {4, 3, 0}, {-30, 3, 0}},
    {"geometry_registered_after_one_since_destroyed",
     [](World& w, PhysicsWorld&) -> SceneObject& {
       SceneObject& first = w.createObject("First");
       // Placed away from both probed positions, so it cannot be mistaken for the crate.
       first.transform().setPosition({50, 0, 0});
       first.addComponent<BoxCollider>();
       SceneObject& crate = w.createObject("Crate");
       crate.transform().setPosition({-30, 0, 0});
       crate.addComponent<BoxCollider>();
       w.destroy(first);
       w.step(0.02f);  // first is freed: the crate's registration takes its place
       crate.transform().setPosition({4, 0, 0});
       // No syncTransforms here: the step itself has to notice that the crate moved.
       w.step(0.02f);
       return crate;
     },
     {4, 0, 0}, {-30, 0, 0}},
    {"a_body_removed_leaves_its_collider_as_geometry",
     [](World& w, PhysicsWorld&) -> SceneObject& {
       Rigidbody& rb = floatingBall(w, "Ball", {-30, 0, 0});
       rb.setVelocity({34, 0, 0});
       hantu::test::frames(w, 50, 0.02f);
       // Fetched before the body is destroyed, since rb must not be used once the step below has
       // run.
       SceneObject& o = rb.object();
       w.destroy(rb);
       w.step(0.02f);
       return o;
     },
     {4, 0, 0}, {-30, 0, 0}},
    {"a_collider_enabled_again_elsewhere",
     [](World& w, PhysicsWorld&) -> SceneObject& {
       SceneObject& crate = w.createObject("Crate");
       crate.transform().setPosition({-30, 0, 0});
       auto& box = crate.addComponent<BoxCollider>();
       // The move happens while the collider is disabled, so enabling it must place it from the
       // current transform and not from where it was last registered.
       box.setEnabled(false);
       crate.transform().setPosition({4, 0, 0});
       box.setEnabled(true);
       return crate;
     },
     {4, 0, 0}, {-30, 0, 0}},
};

class PlacementTest : public PhysicsTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(PlacementTest, sphere_queries_see_the_shape_where_it_now_is) {
  const PlacementCase& c = GetParam();
  SceneObject& target = c.act(world, physics());
  auto objects = [&](Vec3 at) {
    std::vector<SceneObject*> out;
    for (Collider* col : physics().overlapSphere(at, 0.3f)) out.push_back(&col->object());
    return out;
  };
  // Comparing whole lists also rejects a second entry for the same collider and any other object
  // nearby.
  EXPECT_EQ(objects(c.now), std::vector<SceneObject*>{&target});
  EXPECT_TRUE(objects(c.before).empty());
}

INSTANTIATE_TEST_SUITE_P(Paths, PlacementTest, ::testing::ValuesIn(kPlacementCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
