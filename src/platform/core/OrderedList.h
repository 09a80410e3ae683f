#pragma once
// A list that keeps its entries in the order they were added and removes any of them in O(1).
// The owner of an entry remembers its position; removing leaves a hole (an empty entry) that
// readers skip, and compact() closes the holes once they make up a quarter of the list, so the
// cost of closing them is spread over the removals that made them.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace hantu {

template <class E>
class OrderedList {
 public:
  // Returns the entry's position, valid until a compaction reports a new one.
  uint32_t add(E entry) {
    items_.push_back(std::move(entry));
    return static_cast<uint32_t>(items_.size() - 1);
  }
  void remove(uint32_t position) {
    items_[position] = E{};
    ++holes_;
  }

  // Positions, holes included: read entries by index, and skip the empty ones.
  size_t size() const { return items_.size(); }
  size_t count() const { return items_.size() - holes_; }
  bool empty() const { return count() == 0; }
  E& operator[](size_t i) { return items_[i]; }
  const E& operator[](size_t i) const { return items_[i]; }

  // Closes the holes when they are a quarter of the list (or `always`); `moved(entry, position)`
  // is told the new position of every entry that moved.
  template <class Moved>
  void compact(Moved&& moved, bool always = false) {
    if (holes_ == 0 || (!always && holes_ * 4 < items_.size())) return;
    size_t out = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
      if (!items_[i]) continue;
      if (out != i) {
        items_[out] = std::move(items_[i]);
        moved(items_[out], static_cast<uint32_t>(out));
      }
      ++out;
    }
    items_.resize(out);
    holes_ = 0;
  }
  void clear() {
    items_.clear();
    holes_ = 0;
  }

 private:
  std::vector<E> items_;
  size_t holes_ = 0;
};

}  // namespace hantu
