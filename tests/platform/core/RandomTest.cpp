#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Random.h"

using namespace hantu;

namespace {

TEST(Random, a_seed_gives_the_same_numbers_every_time) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    uint32_t x = a.next();
    EXPECT_EQ(x, b.next());
    differs |= x != c.next();
  }
  EXPECT_TRUE(differs);
  // Re-seeding restarts the sequence.
  a.seed(7);
  std::vector<int> first;
  for (int i = 0; i < 20; ++i) first.push_back(a.range(0, 1000));
  a.seed(7);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(a.range(0, 1000), first[i]);
}

TEST(Random, is_the_reference_pcg32) {
  // The published demo of the reference implementation: pcg32_srandom_r(&rng, 42u, 54u).
  Random r;
  r.seed(42, 54);
  std::vector<uint32_t> got;
  for (int i = 0; i < 6; ++i) got.push_back(r.next());
  EXPECT_EQ(got, (std::vector<uint32_t>{0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e}));
}

TEST(Random, the_numbers_for_a_seed_are_pinned_across_machines) {
  // Recorded once; integer arithmetic and our own mappings make them the same everywhere. A
  // change here changes every recorded scenario.
  Random r(42);
  std::vector<uint32_t> raw;
  for (int i = 0; i < 6; ++i) raw.push_back(r.next());
  EXPECT_EQ(raw, (std::vector<uint32_t>{0xc2f57bd6, 0x6b07c4a9, 0x72b7b29b, 0x44215383, 0xf5af5ead, 0x68beb632}));
  Random m(2024);
  std::vector<int> ints;
  for (int i = 0; i < 5; ++i) ints.push_back(m.range(0, 100));
  EXPECT_EQ(ints, (std::vector<int>{88, 8, 77, 54, 50}));
  std::vector<float> reals;
  for (int i = 0; i < 3; ++i) reals.push_back(m.range(0.0f, 10.0f));
  EXPECT_EQ(reals, (std::vector<float>{9.09160709f, 8.03596687f, 2.15769172f}));
}

TEST(RandomRange, integers_come_from_a_to_b_excluded) {
  Random r(1);
  std::set<int> seen;
  for (int i = 0; i < 10000; ++i) {
    int v = r.range(-3, 4);
    EXPECT_GE(v, -3);
    EXPECT_LT(v, 4);
    seen.insert(v);
  }
  EXPECT_EQ(seen, (std::set<int>{-3, -2, -1, 0, 1, 2, 3}));
}

TEST(RandomRange, returns_a_when_a_is_not_below_b) {
  Random r(1);
  EXPECT_EQ(r.range(5, 5), 5);
  EXPECT_EQ(r.range(9, 2), 9);
  EXPECT_EQ(r.range(0, 1), 0);
}

TEST(RandomRange, covers_the_whole_int_span_without_overflow) {
  Random r(3);
  for (int i = 0; i < 1000; ++i) {
    int v = r.range(INT32_MIN, INT32_MAX);
    EXPECT_LT(v, INT32_MAX);
  }
  EXPECT_EQ(r.range(INT32_MAX - 1, INT32_MAX), INT32_MAX - 1);
}

TEST(RandomRange, integers_are_uniform) {
  Random r(11);
  std::map<int, int> counts;
  const int draws = 60000;
  for (int i = 0; i < draws; ++i) ++counts[r.range(0, 6)];
  for (auto [v, n] : counts) EXPECT_NEAR(n, draws / 6, draws / 6 * 0.05) << v;
}

TEST(RandomRange, reals_stay_inside_a_to_b) {
  Random r(5);
  for (int i = 0; i < 100000; ++i) {
    float v = r.range(0.4f, 1.0f);
    EXPECT_GE(v, 0.4f);
    EXPECT_LE(v, 1.0f);
  }
  for (int i = 0; i < 1000; ++i) {
    float v = r.range(3.0f, -2.0f);  // reversed bounds give a value between them
    EXPECT_GE(v, -2.0f);
    EXPECT_LE(v, 3.0f);
  }
  EXPECT_EQ(r.range(2.5f, 2.5f), 2.5f);
}

TEST(RandomRange, both_ends_of_the_real_range_are_reachable) {
  // The mapping: the first and last of the 2^24 + 1 steps are exactly the bounds.
  EXPECT_EQ(Random::realFromStep(0, 0.4f, 1.0f), 0.4f);
  EXPECT_EQ(Random::realFromStep(Random::kRealSteps, 0.4f, 1.0f), 1.0f);
  EXPECT_EQ(Random::realFromStep(0, -7.3f, 12.1f), -7.3f);
  EXPECT_EQ(Random::realFromStep(Random::kRealSteps, -7.3f, 12.1f), 12.1f);
  EXPECT_EQ(Random::realFromStep(Random::kRealSteps / 2, 0.0f, 1.0f), 0.5f);
  // On [0, 1] every step is a distinct float, so the steps next to the ends are inside it.
  EXPECT_EQ(Random::realFromStep(Random::kRealSteps - 1, 0.0f, 1.0f), 1.0f - 0x1.0p-24f);
  EXPECT_EQ(Random::realFromStep(1, 0.0f, 1.0f), 0x1.0p-24f);
  // Elsewhere rounding may land a step on an end, never outside.
  for (uint32_t k : {1u, 2u, Random::kRealSteps - 2, Random::kRealSteps - 1}) {
    float v = Random::realFromStep(k, 0.4f, 1.0f);
    EXPECT_GE(v, 0.4f);
    EXPECT_LE(v, 1.0f);
  }
  // value() draws from [0, 1] with both ends: with the steps a draw can hit, scan until both
  // ends have come up on a fixed seed (each has probability 1 / (2^24 + 1) per draw).
  Random r(99);
  bool low = false, high = false;
  for (long i = 0; i < 400'000'000L && !(low && high); ++i) {
    uint32_t k = r.below(Random::kRealSteps + 1);
    low |= k == 0;
    high |= k == Random::kRealSteps;
  }
  EXPECT_TRUE(low);
  EXPECT_TRUE(high);
}

TEST(RandomValue, lies_in_zero_to_one_with_mean_one_half) {
  Random r(8);
  double sum = 0;
  for (int i = 0; i < 100000; ++i) {
    float v = r.value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    sum += v;
  }
  EXPECT_NEAR(sum / 100000, 0.5, 0.005);
}

TEST(RandomPick, picks_every_entry_uniformly) {
  Random r(21);
  const std::vector<std::string> items = {"a", "b", "c", "d"};
  std::map<std::string, int> counts;
  for (int i = 0; i < 40000; ++i) ++counts[r.pick(items)];
  ASSERT_EQ(counts.size(), 4u);
  for (auto& [k, n] : counts) EXPECT_NEAR(n, 10000, 500) << k;
  EXPECT_EQ(r.pick(std::vector<int>{7}), 7);
  EXPECT_THROW(r.pick(std::vector<int>{}), std::out_of_range);
  EXPECT_EQ(r.index(0), 0u);
}

TEST(RandomInsideUnitSphere, stays_in_the_ball_and_fills_it_uniformly) {
  Random r(4);
  int inner = 0;
  Vec3 sum;
  const int draws = 20000;
  for (int i = 0; i < draws; ++i) {
    Vec3 p = r.insideUnitSphere();
    ASSERT_LE(p.lengthSquared(), 1.0f);
    inner += p.length() <= 0.5f;
    sum += p;
  }
  // A ball of half the radius holds an eighth of the volume.
  EXPECT_NEAR(inner / double(draws), 0.125, 0.01);
  EXPECT_NEAR(sum.x / draws, 0.0, 0.02);
  EXPECT_NEAR(sum.y / draws, 0.0, 0.02);
  EXPECT_NEAR(sum.z / draws, 0.0, 0.02);
}

TEST(RandomInsideUnitCircle, stays_in_the_disc_and_fills_it_uniformly) {
  Random r(6);
  int inner = 0;
  const int draws = 20000;
  for (int i = 0; i < draws; ++i) {
    Vec2 p = r.insideUnitCircle();
    ASSERT_LE(p.x * p.x + p.y * p.y, 1.0f);
    inner += p.length() <= 0.5f;
  }
  EXPECT_NEAR(inner / double(draws), 0.25, 0.015);
}

TEST(RandomGlobal, is_one_process_wide_instance) {
  EXPECT_EQ(&Random::global(), &Random::global());
  Random::global().seed(5);
  Random fresh(5);
  EXPECT_EQ(Random::global().next(), fresh.next());
}

TEST(WeightedList, draws_in_proportion_to_the_weights) {
  Random r(12345);
  WeightedList<std::string> list{{"rare", 1.0f}, {"common", 3.0f}};
  std::map<std::string, int> counts;
  const int draws = 40000;
  for (int i = 0; i < draws; ++i) ++counts[*list.draw(r)];
  // Expected 10000 : 30000; the standard deviation is about 87, so 600 is a wide margin.
  EXPECT_NEAR(counts["rare"], 10000, 600);
  EXPECT_NEAR(counts["common"], 30000, 600);
}

TEST(WeightedList, never_draws_a_weight_of_zero_or_below) {
  Random r(77);
  WeightedList<int> list;
  list.add(0, 0.0f);
  list.add(1, 2.0f);
  list.add(2, -5.0f);
  list.add(3, 0.0f);
  list.add(4, 1.0f);
  list.add(5, NAN);
  list.add(6, 0.0f);
  std::map<int, int> counts;
  for (int i = 0; i < 30000; ++i) ++counts[*list.draw(r)];
  EXPECT_EQ(counts.count(0), 0u);
  EXPECT_EQ(counts.count(2), 0u);
  EXPECT_EQ(counts.count(3), 0u);
  EXPECT_EQ(counts.count(5), 0u);
  EXPECT_EQ(counts.count(6), 0u);  // a zero weight at the end is not reached either
  EXPECT_NEAR(counts[1], 20000, 600);
  EXPECT_NEAR(counts[4], 10000, 600);
}

TEST(WeightedList, an_empty_list_or_a_zero_total_draws_nothing) {
  Random r(1);
  EXPECT_EQ(WeightedList<int>{}.draw(r), std::nullopt);
  EXPECT_EQ((WeightedList<int>{{1, 0.0f}, {2, 0.0f}}.draw(r)), std::nullopt);
  EXPECT_EQ((WeightedList<int>{{1, -1.0f}}.draw(r)), std::nullopt);
  EXPECT_EQ(drawIndex({}, r), std::nullopt);
  EXPECT_EQ(drawIndex({0.0f, 0.0f}, r), std::nullopt);
  EXPECT_EQ(drawIndex({0.0f, 2.0f, 0.0f}, r), std::optional<size_t>(1));
}

TEST(DrawIndex, is_deterministic_for_a_seed) {
  Random a(9), b(9);
  const std::vector<float> weights = {0.5f, 1.5f, 3.0f, 0.25f};
  for (int i = 0; i < 200; ++i) EXPECT_EQ(drawIndex(weights, a), drawIndex(weights, b));
}

}  // namespace
