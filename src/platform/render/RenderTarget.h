#pragma once
// An offscreen framebuffer: a colour texture and a depth buffer of one size. The frame the
// screen shows is one; every render texture a camera draws into is another.
#include <epoxy/gl.h>

namespace hantu {

class RenderTarget {
 public:
  RenderTarget() = default;
  ~RenderTarget() { release(); }
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  // Makes the buffers, or makes them again when the size changed.
  void ensure(int width, int height);
  // Draws go here from now on, over the whole target.
  void bind() const;

  GLuint framebuffer() const { return fbo_; }
  GLuint colorTexture() const { return color_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  void release();
  GLuint fbo_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace hantu
