#pragma once
// Draws in screen pixels over the finished scene: the hit flash first, then the interface
// draw list (pictures, fills and text) as quads, one draw call per run of one picture.
#include <epoxy/gl.h>

#include <utility>
#include <vector>

#include "platform/math/Vec.h"
#include "platform/render/DrawItems.h"
#include "platform/render/GlShaders.h"
#include "platform/ui/UiDrawList.h"

namespace hantu {

class GpuCache;

// Vertices of interface quads: top-left pixels, picture corners and colour.
class QuadBuilder {
 public:
  void clear();
  bool empty() const { return verts_.empty(); }
  void useTexture(GLuint tex);
  // A rectangle with its picture's corners (v = 1 is the top row).
  void rect(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color c);
  void vertex(float x, float y, float u, float v, Color c);
  // An image filled to its amount: from an edge, or radially from twelve o'clock.
  void fill(const UiDrawItem& item);

  const std::vector<float>& vertices() const { return verts_; }
  // Texture and first vertex of each run.
  const std::vector<std::pair<GLuint, size_t>>& runs() const { return runs_; }

 private:
  void radial(const UiDrawItem& item, float fill);
  std::vector<float> verts_;
  std::vector<std::pair<GLuint, size_t>> runs_;
};

class InterfacePass {
 public:
  InterfacePass();
  ~InterfacePass();
  InterfacePass(const InterfacePass&) = delete;
  InterfacePass& operator=(const InterfacePass&) = delete;

  void draw(Color flash, const std::vector<UiDrawItem>& items, Vec2 screen, GpuCache& gpu, RenderStats& stats);

 private:
  void addText(const UiDrawItem& item, GpuCache& gpu);
  InterfaceProgram program_;
  GLuint vao_ = 0, vbo_ = 0;
  QuadBuilder quads_;
};

}  // namespace hantu
