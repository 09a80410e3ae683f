/*
 * Hands out component memory from 64 KiB slabs, with one size class per 16 bytes up to 1024. A
 * request takes the slot last freed in its class, else the next piece of the class's current slab.
 * Freed slots stay with their class.
 */
#include "platform/core/ComponentPool.h"

#include <array>
#include <memory>
#include <new>
#include <vector>

namespace hantu {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;  // let the sanitizer see every component's lifetime
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kGranule = 16;
constexpr std::size_t kLargest = 1024;
constexpr std::size_t kSlabBytes = 64 * 1024;

struct FreeSlot {
  FreeSlot* next;
};

struct SizeClass {
  FreeSlot* free = nullptr;
  char* cursor = nullptr;
  char* end = nullptr;
};

struct Pools {
  std::array<SizeClass, kLargest / kGranule> classes;
  std::vector<std::unique_ptr<char[]>> slabs;
};

Pools& pools() {
  static Pools p;
  return p;
}

// Rounds up to a whole granule: 1 to 16 bytes give class 0, 17 gives 1, 1024 gives 63. Size 0
// would wrap around, so callers rule it out first.
std::size_t classOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }

}  // namespace

void* allocateComponent(std::size_t size) {
  if (!kPooled || size > kLargest || size == 0) return ::operator new(size);
  Pools& p = pools();
  SizeClass& c = p.classes[classOf(size)];
  if (c.free) {
    FreeSlot* slot = c.free;
    c.free = slot->next;
    return slot;
  }
  std::size_t slotBytes = (classOf(size) + 1) * kGranule;
  // A tail too short for another slot is left unused: 48-byte slots fit 1365 times and leave 16
  // bytes.
  if (c.cursor == nullptr || c.cursor + slotBytes > c.end) {
    p.slabs.emplace_back(new char[kSlabBytes]);
    c.cursor = p.slabs.back().get();
    c.end = c.cursor + kSlabBytes;
  }
  void* out = c.cursor;
  c.cursor += slotBytes;
  return out;
}

void releaseComponent(void* ptr, std::size_t size) noexcept {
  if (!ptr) return;
  // This test must match the one in allocateComponent(), and `size` must be the size asked for
  // there.
  if (!kPooled || size > kLargest || size == 0) {
    ::operator delete(ptr);
    return;
  }
  SizeClass& c = pools().classes[classOf(size)];
  auto* slot = static_cast<FreeSlot*>(ptr);
  slot->next = c.free;
  c.free = slot;
}

}  // namespace hantu
