/*
 * Keeps the per-class lists that lookups read, and the serials that give creation order across
 * them.
 */
#include "platform/core/ComponentIndex.h"

#include <algorithm>

namespace hantu {

void ComponentIndex::add(Component& c) {
  const std::type_index type = typeid(c);
  auto [it, fresh] = classOf_.try_emplace(type, static_cast<uint32_t>(classes_.size()));
  // A list's number is its place in classes_, which only grows, so numbers held by components and
  // queries stay valid.
  if (fresh) classes_.push_back({type, {}});
  c.serial_ = nextSerial_++;
  c.classList_ = it->second;
  c.classSlot_ = classes_[it->second].members.add(&c);
}

void ComponentIndex::remove(Component& c) {
  // Serial 0 means not indexed, so a second removal does nothing.
  if (c.serial_ == 0) return;
  classes_[c.classList_].members.remove(c.classSlot_);
  c.serial_ = 0;
}

void ComponentIndex::compact() {
  // Compacting moves members; without its new slot a component would later remove another one.
  for (ClassList& l : classes_) l.members.compact([](Component* c, uint32_t at) { c->classSlot_ = at; });
}

void ComponentIndex::clear() {
  for (ClassList& l : classes_) l.members.clear();
}

const Component* ComponentIndex::firstOf(uint32_t list) const {
  const auto& members = classes_[list].members;
  for (size_t i = 0; i < members.size(); ++i)
    if (members[i]) return members[i];
  return nullptr;
}

std::vector<Component*> ComponentIndex::all() const {
  std::vector<Component*> out;
  for (const ClassList& l : classes_)
    for (size_t i = 0; i < l.members.size(); ++i)
      if (l.members[i]) out.push_back(l.members[i]);
  // Order holds only within a class: lists with serials 1, 4 and 2, 3 join as 1, 4, 2, 3 before
  // the sort.
  std::sort(out.begin(), out.end(), [](Component* a, Component* b) { return a->serial_ < b->serial_; });
  return out;
}

}  // namespace hantu
