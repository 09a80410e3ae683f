#pragma once
// Components are allocated from size-class pools so that those created together sit together
// in memory: the per-frame hook loop then walks memory in order instead of jumping between
// scene objects. Single-threaded, like everything that creates components.
#include <cstddef>

namespace hantu {

void* allocateComponent(std::size_t size);
void releaseComponent(void* p, std::size_t size) noexcept;

}  // namespace hantu
