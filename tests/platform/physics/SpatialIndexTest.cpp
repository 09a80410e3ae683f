#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <vector>

#include "platform/physics/SpatialIndex.h"

using namespace hantu;

namespace {

using Id = SpatialIndex::Id;

struct Item {
  Vec3 centre;
  Vec3 half;
};

// The same test as the index's, over every item: what a query must return.
bool touches(const Item& b, Vec3 c, float r) {
  const float dx = std::max(std::fabs(b.centre.x - c.x) - b.half.x, 0.0f);
  const float dy = std::max(std::fabs(b.centre.y - c.y) - b.half.y, 0.0f);
  const float dz = std::max(std::fabs(b.centre.z - c.z) - b.half.z, 0.0f);
  return dx * dx + dy * dy + dz * dz <= r * r;
}

// Keeps a plain copy of what was put in, to check the index against.
class SpatialIndexTest : public ::testing::Test {
 protected:
  SpatialIndex index{4.0f};
  std::map<Id, Item> items;
  int tokens[1] = {};  // something for item pointers to point at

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
      move(id, somewhere(), rng() % 3 == 0 ? someSize() : items[id].half);
    } else {
      size_t k = rng() % live.size();
      remove(live[k]);
      live[k] = live.back();
      live.pop_back();
    }
    if (op % 40 != 0) continue;
    ASSERT_EQ(index.size(), items.size());
    for (int q = 0; q < 25; ++q) {
      const float r = q == 0 ? 500.0f : uniform(0, 12);  // one wider than the populated area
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
    const Vec3 now{float(i) * 3.7f, 0, float(i % 97) * -5.1f};
    move(walker, now, {0.5f, 0.5f, 0.5f});
    ASSERT_EQ(query(now, 0.1f), std::vector<Id>{walker}) << "step " << i;
    ASSERT_TRUE(query(was, 0.1f).empty()) << "step " << i;
  }
  EXPECT_EQ(query({2, 0, 2}, 0.1f), std::vector<Id>{still});
  EXPECT_EQ(index.size(), 2u);
}

TEST_F(SpatialIndexTest, a_box_growing_within_its_cell_is_reached_at_its_new_size) {
  const Id id = add({1, 0, 1}, {0.1f, 0.1f, 0.1f});
  EXPECT_TRUE(query({-1.5f, 0, 1}, 0.7f).empty());
  move(id, {1, 0, 1}, {1.9f, 1, 1.9f});  // now reaching x -0.9, in the next cell over
  EXPECT_EQ(query({-1.5f, 0, 1}, 0.7f), std::vector<Id>{id});
}

TEST_F(SpatialIndexTest, removed_items_are_never_reported_and_their_ids_serve_again) {
  const Id a = add({0, 0, 0}, {1, 1, 1});
  const Id b = add({1, 0, 0}, {1, 1, 1});
  remove(a);
  EXPECT_EQ(query({0, 0, 0}, 0.5f), std::vector<Id>{b});
  int other = 0;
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
  EXPECT_EQ(std::count(found.begin(), found.end(), id), e.found ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Edges, SpatialIndexEdgeTest, ::testing::ValuesIn(kEdgeCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
