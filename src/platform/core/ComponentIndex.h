#pragma once
// The scene's components by class, so that finding the components of a type never scans the
// scene.
//
// Every concrete class present in the scene has a list of its components in creation order.
// A lookup for a type (the class itself, a base class, an interface) reads the lists of the
// classes that are that type; whether a class is, is found once by trying the cast on one of
// its components, and remembered. A lookup over several lists merges them by creation order.
// Adding and removing a component costs O(1); the holes removal leaves are closed at the end
// of the frame (OrderedList).
#include <cstdint>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/OrderedList.h"

namespace hantu {

class ComponentIndex {
 public:
  // Gives the component its place in creation order and puts it in its class's list.
  void add(Component& c);
  void remove(Component& c);
  // Closes the holes that removals left, where they are worth closing.
  void compact();
  void clear();

  // Calls fn(Component&) for each indexed component that `isA` accepts, `key` naming the type
  // asked for (the same isA for the same key), in creation order, until fn returns false.
  // Components added while this runs are not visited.
  template <class IsA, class Fn>
  void each(std::type_index key, IsA&& isA, Fn&& fn) const {
    const std::vector<uint32_t>& lists = listsOf(key, isA);
    if (lists.size() == 1) {
      const uint32_t li = lists[0];
      const size_t n = classes_[li].members.size();
      for (size_t i = 0; i < n; ++i)
        if (Component* c = classes_[li].members[i])
          if (!fn(*c)) return;
      return;
    }
    if (!lists.empty()) eachMerged(lists, fn);
  }
  // Every component in creation order.
  std::vector<Component*> all() const;

 private:
  struct ClassList {
    std::type_index type;
    OrderedList<Component*> members;
  };
  // The lists of the classes that are a type, and those not yet known either way (empty
  // when they were asked about).
  struct Query {
    std::vector<uint32_t> lists;
    std::vector<uint32_t> undecided;
    size_t seen = 0;
  };
  struct Cursor {
    uint32_t list;
    size_t at;
    size_t end;
  };

  template <class IsA>
  const std::vector<uint32_t>& listsOf(std::type_index key, IsA& isA) const {
    Query& q = queries_[key];
    for (; q.seen < classes_.size(); ++q.seen) q.undecided.push_back(static_cast<uint32_t>(q.seen));
    for (size_t i = 0; i < q.undecided.size();) {
      const Component* sample = firstOf(q.undecided[i]);
      if (!sample) {
        ++i;
        continue;
      }
      if (isA(*sample)) q.lists.push_back(q.undecided[i]);
      q.undecided[i] = q.undecided.back();
      q.undecided.pop_back();
    }
    return q.lists;
  }

  template <class Fn>
  void eachMerged(const std::vector<uint32_t>& lists, Fn& fn) const {
    std::vector<Cursor> cursors;
    cursors.reserve(lists.size());
    for (uint32_t li : lists) cursors.push_back({li, 0, classes_[li].members.size()});
    for (;;) {
      Cursor* next = nullptr;
      Component* best = nullptr;
      for (Cursor& k : cursors) {
        const auto& members = classes_[k.list].members;
        while (k.at < k.end && !members[k.at]) ++k.at;
        if (k.at == k.end) continue;
        Component* c = members[k.at];
        if (!best || c->serial_ < best->serial_) {
          best = c;
          next = &k;
        }
      }
      if (!best) return;
      ++next->at;
      if (!fn(*best)) return;
    }
  }

  const Component* firstOf(uint32_t list) const;

  std::vector<ClassList> classes_;
  std::unordered_map<std::type_index, uint32_t> classOf_;
  mutable std::unordered_map<std::type_index, Query> queries_;
  uint64_t nextSerial_ = 1;
};

}  // namespace hantu
