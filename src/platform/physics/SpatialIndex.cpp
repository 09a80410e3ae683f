/*
 * Files boxes in a hash table of ground cells, with a separate list for those too wide or not
 * finite. Each id's link records its cell and its place in that cell's list, and both must stay
 * true whenever a box is appended, swapped or dropped. Appending to a cell may rebuild the table,
 * which invalidates references to cells.
 */
#include "platform/physics/SpatialIndex.h"

#include <algorithm>
#include <bit>

namespace hantu {

namespace {
constexpr size_t kMinCells = 64;
}  // namespace

SpatialIndex::SpatialIndex(float cellSize)
    : cellSize_(cellSize > 0 && std::isfinite(cellSize) ? cellSize : 4.0f), inverseCell_(1.0f / cellSize_) {
  rehash(kMinCells);
}

uint64_t SpatialIndex::cellOf(Vec3 centre, Vec3 half) const {
  // Written as negations so that NaN extents also land on the large list. With cells of 4, a half
  // width of 2 still fits a cell and 2.1 does not.
  if (!centre.isFinite() || !(half.x <= cellSize_ * 0.5f && half.z <= cellSize_ * 0.5f) || !(half.y >= 0)) return kLarge;
  return key(coordinate(centre.x), coordinate(centre.z));
}

SpatialIndex::Cell& SpatialIndex::findOrAdd(uint64_t k) {
  // At most half the slots hold keys, so the probe below is sure to meet an empty one. With 64
  // slots, 32 keys are allowed, and the next call rebuilds.
  if ((usedCells_ + 1) * 2 > cells_.size()) {
    // Cells left empty by things that walked away are dropped here, so roaming never grows
    // the table without bound.
    size_t occupied = 0;
    for (const Cell& c : cells_) occupied += !c.boxes.empty();
    rehash(std::max(kMinCells, std::bit_ceil((occupied + 1) * 4)));
  }
  const size_t mask = cells_.size() - 1;
  for (size_t i = slotOf(k);; i = (i + 1) & mask) {
    Cell& c = cells_[i];
    if (c.key == k) return c;
    if (c.key == kEmptyKey) {
      c.key = k;
      ++usedCells_;
      return c;
    }
  }
}

void SpatialIndex::rehash(size_t capacity) {
  std::vector<Cell> old = std::move(cells_);
  cells_.clear();
  cells_.resize(capacity);
  // slotOf keeps the top bits of the hash: 64 slots give a shift of 58, leaving 6 bits, so the
  // capacity must be a power of two.
  shift_ = unsigned(64 - std::countr_zero(capacity));
  usedCells_ = 0;
  const size_t mask = capacity - 1;
  widest_ = 0;  // the bound only grows between rehashes; tighten it now
  for (Cell& c : old) {
    // Emptied cells can go only in a full rebuild; freeing one in place would cut probe chains
    // that pass through it.
    if (c.boxes.empty()) continue;
    size_t i = slotOf(c.key);
    while (cells_[i].key != kEmptyKey) i = (i + 1) & mask;
    cells_[i] = std::move(c);
    ++usedCells_;
    for (const Box& b : cells_[i].boxes) widen(b.half);
  }
}

void SpatialIndex::link(Id id, Vec3 centre, Vec3 half, uint32_t key) {
  Link& l = links_[id];
  std::vector<Box>& list = l.cell == kLarge ? large_ : findOrAdd(l.cell).boxes;
  l.place = uint32_t(list.size());
  list.push_back({centre, half, id, key});
  if (l.cell != kLarge) {
    ++smallCount_;
    widen(half);
  }
}

void SpatialIndex::unlink(Id id) {
  const Link& l = links_[id];
  std::vector<Box>& list = listOf(l.cell);
  // The last box of the cell takes the place of the one leaving.
  list[l.place] = list.back();
  links_[list[l.place].id].place = l.place;
  list.pop_back();
  if (l.cell != kLarge) --smallCount_;
}

SpatialIndex::Id SpatialIndex::insert(void* item, Vec3 centre, Vec3 half, uint32_t key) {
  Id id;
  if (!free_.empty()) {
    id = free_.back();
    free_.pop_back();
  } else {
    id = Id(links_.size());
    links_.emplace_back();
  }
  links_[id].item = item;
  links_[id].cell = cellOf(centre, half);
  link(id, centre, half, key);
  ++live_;
  return id;
}

void SpatialIndex::move(Id id, Vec3 centre, Vec3 half, uint32_t key) {
  Link& l = links_[id];
  const uint64_t cell = cellOf(centre, half);
  if (cell == l.cell) {
    // Staying in its cell is the common case (a body shuffling about).
    Box& b = listOf(cell)[l.place];
    b.centre = centre;
    b.half = half;
    b.key = key;
    if (cell != kLarge) widen(half);
    return;
  }
  // Must come before the new cell is stored, since unlink finds the box through the old one.
  unlink(id);
  l.cell = cell;
  link(id, centre, half, key);
}

void SpatialIndex::remove(Id id) {
  unlink(id);
  links_[id] = Link{};
  free_.push_back(id);
  --live_;
}

}  // namespace hantu
