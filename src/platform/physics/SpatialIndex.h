#pragma once
// Axis-aligned boxes on a uniform grid over the ground plane (x, z), for sphere queries that
// should look at a neighbourhood rather than the whole world. An item sits in the cell of its
// centre; one wider than half a cell (ground slabs, level meshes) sits on a short list that
// every query checks. Each cell keeps its boxes side by side, so a query reads them in a row.
// Inserting, moving and removing cost a hash look-up or two, and a query allocates nothing.
//
// The index knows only boxes: what an item is, and whether it truly touches a query, is the
// caller's business. Each box may carry a key of the caller's (a hash of what it stands for), so
// that a query for one key passes over every other box without looking at its item. It answers from the boxes it was last given, so its owner moves an item
// whenever the thing it stands for moves.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/math/Vec.h"

namespace hantu {

class SpatialIndex {
 public:
  using Id = uint32_t;
  static constexpr Id kNone = 0xFFFFFFFFu;

  explicit SpatialIndex(float cellSize = 4.0f);

  float cellSize() const { return cellSize_; }
  size_t size() const { return live_; }

  // A box by its centre and half extents (none negative), with its key.
  Id insert(void* item, Vec3 centre, Vec3 halfExtents, uint32_t key = 0);
  void move(Id id, Vec3 centre, Vec3 halfExtents, uint32_t key = 0);
  void setKey(Id id, uint32_t key) { boxOf(id).key = key; }
  uint32_t keyOf(Id id) const { return boxOf(id).key; }
  void remove(Id id);
  void* item(Id id) const { return links_[id].item; }
  Vec3 centre(Id id) const { return boxOf(id).centre; }
  Vec3 halfExtents(Id id) const { return boxOf(id).half; }
  // Ids are small numbers, reused after removal: owners may keep data of their own by id.
  size_t idLimit() const { return links_.size(); }

  // Calls visit(id) once for every item whose box touches the sphere. Items must not be
  // inserted, moved or removed meanwhile.
  template <class Visit>
  void query(Vec3 centre, float radius, Visit&& visit) const {
    scanSphere<false>(centre, radius, 0, visit);
  }
  // The same, for the boxes with this key only.
  template <class Visit>
  void query(Vec3 centre, float radius, uint32_t key, Visit&& visit) const {
    scanSphere<true>(centre, radius, key, visit);
  }

 private:
  static constexpr size_t kBatch = 128;
  struct Box {
    Vec3 centre;
    Vec3 half;
    Id id = kNone;
    uint32_t key = 0;
  };
  struct Cell {
    uint64_t key = kEmptyKey;
    std::vector<Box> boxes;
  };
  struct Link {
    void* item = nullptr;
    uint64_t cell = kFree;  // key of its cell, or kLarge
    uint32_t place = 0;     // in its cell's boxes, or in large_
  };
  static constexpr uint64_t kEmptyKey = ~uint64_t(0);
  static constexpr uint64_t kLarge = ~uint64_t(0) - 1;
  static constexpr uint64_t kFree = ~uint64_t(0) - 2;

  // Far enough for any level; things flung further share the border cells, which stays correct.
  static constexpr float kCoordinateLimit = 1 << 28;
  int32_t coordinate(float v) const {
    float f = std::floor(v * inverseCell_);
    if (!(f >= -kCoordinateLimit)) return int32_t(-kCoordinateLimit);  // NaN too
    if (f > kCoordinateLimit) return int32_t(kCoordinateLimit);
    return int32_t(f);
  }
  static uint64_t key(int32_t x, int32_t z) {
    // Coordinates are clamped well inside 32 bits, so no key meets the markers above.
    return (uint64_t(uint32_t(x) + 0x80000000u) << 32) | (uint32_t(z) + 0x80000000u);
  }
  uint64_t cellOf(Vec3 centre, Vec3 half) const;
  size_t slotOf(uint64_t key) const { return size_t((key * 0x9E3779B97F4A7C15ull) >> shift_); }
  const Cell* find(uint64_t key) const {
    const size_t mask = cells_.size() - 1;
    for (size_t i = slotOf(key);; i = (i + 1) & mask) {
      const Cell& c = cells_[i];
      if (c.key == key) return &c;
      if (c.key == kEmptyKey) return nullptr;
    }
  }
  Cell& findOrAdd(uint64_t key);
  void rehash(size_t capacity);
  std::vector<Box>& listOf(uint64_t cell) { return cell == kLarge ? large_ : const_cast<Cell*>(find(cell))->boxes; }
  const Box& boxOf(Id id) const {
    const Link& l = links_[id];
    return (l.cell == kLarge ? large_ : find(l.cell)->boxes)[l.place];
  }
  Box& boxOf(Id id) { return const_cast<Box&>(static_cast<const SpatialIndex*>(this)->boxOf(id)); }
  void link(Id id, Vec3 centre, Vec3 half, uint32_t key);
  void unlink(Id id);
  void widen(Vec3 half) { widest_ = std::max({widest_, half.x, half.z}); }
  template <bool Keyed, class Visit>
  void scanSphere(Vec3 centre, float radius, uint32_t wanted, Visit& visit) const;
  static bool touches(const Box& b, Vec3 c, float r) {
    // How far the sphere's centre lies outside the box, along each axis.
    const float dx = std::max(std::fabs(b.centre.x - c.x) - b.half.x, 0.0f);
    const float dy = std::max(std::fabs(b.centre.y - c.y) - b.half.y, 0.0f);
    const float dz = std::max(std::fabs(b.centre.z - c.z) - b.half.z, 0.0f);
    return dx * dx + dy * dy + dz * dz <= r * r;
  }

  float cellSize_;
  float inverseCell_;
  std::vector<Link> links_;
  std::vector<Id> free_;
  std::vector<Box> large_;
  std::vector<Cell> cells_;  // open addressing, power-of-two size
  unsigned shift_ = 64;
  size_t usedCells_ = 0;  // keys in cells_, empty ones included
  size_t live_ = 0;
  size_t smallCount_ = 0;
  float widest_ = 0;  // bound on the half widths (x, z) of boxes in cells; only grows until a rehash
};

template <bool Keyed, class Visit>
void SpatialIndex::scanSphere(Vec3 c, float r, uint32_t wanted, Visit& visit) const {
  // Boxes are tested in a row without branching on whether they touch (which no predictor
  // guesses), the touching ones gathered on the stack and handed over in batches.
  Id hits[kBatch];
  size_t n = 0;
  auto hand = [&] {
    for (size_t k = 0; k < n; ++k) visit(hits[k]);
    n = 0;
  };
  auto scan = [&](const std::vector<Box>& list) {
    for (size_t i = 0; i < list.size();) {
      const size_t end = std::min(list.size(), i + (kBatch - n));
      for (; i < end; ++i) {
        if constexpr (Keyed) {
          // A cell mostly holds one kind of thing, so the key test goes the same way box after
          // box and is cheap to branch on; only boxes of the wanted key pay for the distance.
          if (list[i].key != wanted) continue;
        }
        hits[n] = list[i].id;
        n += touches(list[i], c, r);
      }
      if (n == kBatch) hand();
    }
  };
  scan(large_);
  if (smallCount_ > 0 && r >= 0) {
    // A box can only touch if its centre lies within r plus the widest half width; the margin
    // keeps rounding at the edge from dropping a cell.
    const float reach = (r + widest_) * 1.00001f + 1e-4f;
    const int64_t x0 = coordinate(c.x - reach), x1 = coordinate(c.x + reach);
    const int64_t z0 = coordinate(c.z - reach), z1 = coordinate(c.z + reach);
    if ((x1 - x0 + 1) * (z1 - z0 + 1) > int64_t(usedCells_)) {
      // A query wider than the populated area: read every cell instead.
      for (const Cell& cell : cells_) scan(cell.boxes);
    } else {
      for (int64_t z = z0; z <= z1; ++z)
        for (int64_t x = x0; x <= x1; ++x)
          if (const Cell* cell = find(key(int32_t(x), int32_t(z)))) scan(cell->boxes);
    }
  }
  hand();
}

}  // namespace hantu
