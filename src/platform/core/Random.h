#pragma once
// The engine's random numbers: one small seedable generator (PCG32, XSH-RR output on a 64-bit
// LCG state) with every mapping written out here, so a seed gives the same numbers on every
// machine and standard library (std::uniform_*_distribution differs between libraries).
//
// Conventions the game relies on: integers come from [a, b), reals from [a, b] with both ends
// reachable, a pick from a list is uniform over all its entries.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/math/Vec.h"

namespace hantu {

class Random {
 public:
  static constexpr uint64_t kDefaultSeed = 0x853c49e6748fea9bULL;
  // PCG's default stream (increment 1442695040888963407).
  static constexpr uint64_t kDefaultStream = 721347520444481703ULL;
  // Reals are drawn as k / 2^24 for an integer k in [0, 2^24]: every float step of [0, 1] at
  // 24-bit resolution, both ends included.
  static constexpr uint32_t kRealSteps = 1u << 24;

  Random() { seed(kDefaultSeed); }
  explicit Random(uint64_t s) { seed(s); }

  // The process-wide generator the game draws from. Seeded with kDefaultSeed, so headless runs
  // are deterministic until someone seeds it (the runner with its scenario's seed, play with
  // entropySeed()). Used from the game thread only.
  static Random& global();
  // A seed from the operating system, for play.
  static uint64_t entropySeed();

  // The reference PCG seeding (pcg32_srandom_r): one stream of many, chosen by `stream`.
  void seed(uint64_t s, uint64_t stream = kDefaultStream);

  // Raw output: 32 uniform bits.
  uint32_t next();
  uint64_t next64() {
    uint64_t high = next();  // two statements: operand order is unspecified within one
    return (high << 32) | next();
  }
  // Uniform integer in [0, n) without modulo bias; 0 when n is 0.
  uint32_t below(uint32_t n);
  uint64_t below64(uint64_t n);

  // Integer from [a, b); a when a >= b.
  int range(int a, int b);
  // Real from [a, b], both ends reachable; with a > b it lies in [b, a].
  float range(float a, float b);
  // Real from [0, 1].
  float value() { return range(0.0f, 1.0f); }
  // Uniform index into a list of `count` entries; 0 when count is 0.
  size_t index(size_t count);
  // A uniform pick; throws std::out_of_range on an empty list (a designer error to report).
  template <class T>
  const T& pick(const std::vector<T>& items) {
    if (items.empty()) throw std::out_of_range("Random::pick from an empty list");
    return items[index(items.size())];
  }
  // A point of the unit ball / disc (length <= 1), uniform over its volume / area.
  Vec3 insideUnitSphere();
  Vec2 insideUnitCircle();

  // The mapping behind range(float, float): k in [0, kRealSteps] to a real of [a, b]; k = 0
  // gives exactly a and k = kRealSteps exactly b. Public so tests can pin both ends.
  static float realFromStep(uint32_t k, float a, float b);

 private:
  uint64_t state_ = 0;
  uint64_t increment_ = 1;  // always odd
};

// The index drawn from `weights`, each with probability weight / total. Negative and non-finite
// weights count as 0 and are never drawn; none when the list is empty or the total is 0.
std::optional<size_t> drawIndex(const std::vector<float>& weights, Random& random);

// Items with real weights; one is drawn with probability weight / total.
template <class T>
class WeightedList {
 public:
  struct Item {
    T value;
    float weight;
  };

  WeightedList() = default;
  WeightedList(std::initializer_list<Item> items) : items_(items) {}

  void add(T value, float weight) { items_.push_back({std::move(value), weight}); }
  void clear() { items_.clear(); }
  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  const std::vector<Item>& items() const { return items_; }

  std::optional<T> draw(Random& random) const {
    std::vector<float> weights;
    weights.reserve(items_.size());
    for (const Item& item : items_) weights.push_back(item.weight);
    auto i = drawIndex(weights, random);
    if (!i) return std::nullopt;
    return items_[*i].value;
  }

 private:
  std::vector<Item> items_;
};

}  // namespace hantu
