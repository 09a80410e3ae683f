/*
 * Gives each object a slot and reuses freed slots, the latest first; the free list and the live
 * count change only in add() and remove(), so they stay in step.
 */
#include "platform/core/Handle.h"

namespace hantu {
namespace {
std::vector<uint32_t>& freeSlots() {
  static std::vector<uint32_t> f;
  return f;
}
size_t& live() {
  static size_t n = 0;
  return n;
}
}  // namespace

std::vector<ObjectTable::Slot>& ObjectTable::slots() {
  static std::vector<Slot> s(1);  // slot 0 stays empty
  return s;
}

ObjectId ObjectTable::add(EngineObject* object) {
  auto& s = slots();
  auto& f = freeSlots();
  uint32_t index;
  if (!f.empty()) {
    index = f.back();
    f.pop_back();
  } else {
    index = static_cast<uint32_t>(s.size());
    s.emplace_back();
  }
  s[index].object = object;
  ++live();
  return {index, s[index].generation};
}

void ObjectTable::remove(ObjectId id) {
  auto& s = slots();
  // A stale id is ignored: removing {5, 1} leaves slot 5 at generation 2, so a second call cannot
  // free it twice.
  if (id.index == 0 || id.index >= s.size() || s[id.index].generation != id.generation) return;
  s[id.index].object = nullptr;
  ++s[id.index].generation;
  freeSlots().push_back(id.index);
  --live();
}

size_t ObjectTable::liveCount() { return live(); }

}  // namespace hantu
