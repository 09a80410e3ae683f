#include "platform/core/Random.h"

#include <cmath>
#include <random>

namespace hantu {
namespace {

constexpr uint64_t kMultiplier = 6364136223846793005ULL;

}  // namespace

Random& Random::global() {
  static Random instance;
  return instance;
}

uint64_t Random::entropySeed() {
  std::random_device device;
  uint64_t high = device();
  return (high << 32) | device();
}

void Random::seed(uint64_t s, uint64_t stream) {
  // The reference PCG seeding: step, add the seed, step.
  state_ = 0;
  increment_ = (stream << 1u) | 1u;
  next();
  state_ += s;
  next();
}

uint32_t Random::next() {
  uint64_t old = state_;
  state_ = old * kMultiplier + increment_;
  auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

uint32_t Random::below(uint32_t n) {
  if (n == 0) return 0;
  // Reject the low values that would make some residues one more likely than others.
  uint32_t threshold = (0u - n) % n;
  for (;;) {
    uint32_t r = next();
    if (r >= threshold) return r % n;
  }
}

uint64_t Random::below64(uint64_t n) {
  if (n == 0) return 0;
  if (n <= UINT32_MAX) return below(static_cast<uint32_t>(n));
  uint64_t threshold = (0ull - n) % n;
  for (;;) {
    uint64_t r = next64();
    if (r >= threshold) return r % n;
  }
}

int Random::range(int a, int b) {
  if (a >= b) return a;
  auto span = static_cast<uint32_t>(static_cast<int64_t>(b) - static_cast<int64_t>(a));
  return static_cast<int>(static_cast<int64_t>(a) + below(span));
}

float Random::realFromStep(uint32_t k, float a, float b) {
  if (k == 0) return a;
  if (k >= kRealSteps) return b;
  float t = static_cast<float>(k) / static_cast<float>(kRealSteps);  // exact
  float v = a + (b - a) * t;
  // Rounding must not step outside the range.
  float lo = std::fmin(a, b), hi = std::fmax(a, b);
  return v < lo ? lo : (v > hi ? hi : v);
}

float Random::range(float a, float b) { return realFromStep(below(kRealSteps + 1), a, b); }

size_t Random::index(size_t count) { return static_cast<size_t>(below64(count)); }

Vec3 Random::insideUnitSphere() {
  // Rejection from the cube keeps the distribution uniform and the mapping ours.
  for (;;) {
    Vec3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
    if (p.lengthSquared() <= 1.0f) return p;
  }
}

Vec2 Random::insideUnitCircle() {
  for (;;) {
    Vec2 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
    if (p.x * p.x + p.y * p.y <= 1.0f) return p;
  }
}

std::optional<size_t> drawIndex(const std::vector<float>& weights, Random& random) {
  auto usable = [](float w) { return std::isfinite(w) && w > 0.0f ? static_cast<double>(w) : 0.0; };
  double total = 0;
  for (float w : weights) total += usable(w);
  if (!(total > 0)) return std::nullopt;
  // u in [0, 1) with 53 bits; r < total, so an item of weight 0 can never be reached.
  double u = static_cast<double>(random.next64() >> 11) * 0x1.0p-53;
  double r = u * total;
  double sum = 0;
  size_t last = 0;
  for (size_t i = 0; i < weights.size(); ++i) {
    double w = usable(weights[i]);
    if (w == 0) continue;
    sum += w;
    last = i;
    if (r < sum) return i;
  }
  return last;  // r rounded up to the total: the last drawable item
}

}  // namespace hantu
