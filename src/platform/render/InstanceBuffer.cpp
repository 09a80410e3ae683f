/*
 * Gathers the instance data of draw items into one GL buffer and draws stretches of it with
 * instanced calls. upload must come first, because drawRun's positions count instances from the
 * start of the last upload.
 */
#include "platform/render/InstanceBuffer.h"

#include <cstddef>

#include "platform/render/GlShaders.h"
#include "platform/render/GpuCache.h"

namespace hantu {

bool InstanceBuffer::upload(std::initializer_list<const std::vector<DrawItem>*> lists) {
  staging_.clear();
  for (const auto* list : lists)
    for (const DrawItem& it : *list) staging_.push_back(it.instance);
  if (staging_.empty()) return false;
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staging_.size() * sizeof(Instance)), staging_.data(),
               GL_STREAM_DRAW);
  return true;
}

void InstanceBuffer::drawRun(const DrawItem& item, size_t firstInstance, size_t count) {
  glBindVertexArray(item.mesh->vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The attribute pointers are shifted to the run's first instance, so the draw call itself can
  // count from zero.
  size_t base = firstInstance * sizeof(Instance);
  auto at = [&](GLuint index, size_t offset) {
    glVertexAttribPointer(index, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(base + offset));
  };
  // A matrix fills four attribute slots, one per column of 16 bytes; column 2 starts 32 bytes in.
  for (GLuint column = 0; column < 4; ++column) at(attrib::kModel + column, offsetof(Instance, model) + column * 16);
  at(attrib::kColor, offsetof(Instance, color));
  at(attrib::kUvScaleOffset, offsetof(Instance, uvST));
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(item.range.indexCount), GL_UNSIGNED_INT,
                          reinterpret_cast<void*>(static_cast<size_t>(item.range.firstIndex) * sizeof(uint32_t)),
                          static_cast<GLsizei>(count));
}

}  // namespace hantu
