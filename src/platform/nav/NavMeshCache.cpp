/*
 * Looks up a bake in a short list and runs the real one only on a miss. The list and the counter
 * share one static state with no lock, so calls must not overlap.
 */
#include <list>

#include "platform/nav/NavMesh.h"

namespace hantu {
namespace {

constexpr size_t kEntries = 4;

struct Entry {
  uint64_t key;
  size_t triangles;
  std::shared_ptr<NavMesh> mesh;
};

struct CacheState {
  std::list<Entry> entries;  // most recently used first
  uint64_t bakes = 0;
};

CacheState& state() {
  static CacheState s;
  return s;
}

}  // namespace

NavBakeResult NavMeshCache::bake(const NavInput& input, const NavBakeSettings& settings) {
  CacheState& s = state();
  const uint64_t key = navBakeKey(input, settings);
  for (auto it = s.entries.begin(); it != s.entries.end(); ++it) {
    if (it->key == key && it->triangles == input.triangleCount()) {
      // Relinks the node without copying it, so a hit moves to the front and is dropped last.
      s.entries.splice(s.entries.begin(), s.entries, it);
      return {s.entries.front().mesh, {}};
    }
  }
  ++s.bakes;
  NavBakeResult result = NavMesh::bake(input, settings);
  // Failures are not kept, so the same bad input bakes and counts again.
  if (result.mesh) {
    s.entries.push_front({key, input.triangleCount(), result.mesh});
    if (s.entries.size() > kEntries) s.entries.pop_back();
  }
  return result;
}

void NavMeshCache::clear() { state().entries.clear(); }
size_t NavMeshCache::size() { return state().entries.size(); }
uint64_t NavMeshCache::bakeCount() { return state().bakes; }

}  // namespace hantu
