#pragma once
// The buffer of per-instance data a camera's (or the light's) items draw from, and the loop
// that draws runs of items sharing a batch as one instanced call each.
#include <epoxy/gl.h>

#include <initializer_list>
#include <vector>

#include "platform/render/DrawItems.h"

namespace hantu {

class InstanceBuffer {
 public:
  InstanceBuffer() { glGenBuffers(1, &vbo_); }
  ~InstanceBuffer() { glDeleteBuffers(1, &vbo_); }
  InstanceBuffer(const InstanceBuffer&) = delete;
  InstanceBuffer& operator=(const InstanceBuffer&) = delete;

  // Uploads the instances of the lists one after another; returns false when all are empty.
  bool upload(std::initializer_list<const std::vector<DrawItem>*> lists);

  // Draws `items`, whose instances start at `first` in the last upload. `before` is called
  // with the first item of each run, to set what the run shares (picture, lighting, culling).
  // Returns the number of draw calls.
  template <class BeforeRun>
  int draw(const std::vector<DrawItem>& items, size_t first, BeforeRun&& before) {
    int calls = 0;
    for (size_t i = 0; i < items.size();) {
      size_t j = i + 1;
      while (j < items.size() && sameBatch(items[j], items[i])) ++j;
      before(items[i]);
      drawRun(items[i], first + i, j - i);
      ++calls;
      i = j;
    }
    return calls;
  }

 private:
  void drawRun(const DrawItem& item, size_t firstInstance, size_t count);
  GLuint vbo_ = 0;
  std::vector<Instance> staging_;
};

}  // namespace hantu
