/*
 * Owns an OpenGL framebuffer with a colour texture and a depth renderbuffer, and rebuilds all
 * three together on a size change. Every call, including the release on destruction, needs the
 * context that made the objects to be current.
 */
#include "platform/render/RenderTarget.h"

#include <string>

#include "platform/core/Log.h"

namespace hantu {

void RenderTarget::release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteTextures(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  // Zeroed names make a second release harmless and tell ensure() that nothing exists.
  fbo_ = color_ = depth_ = 0;
}

void RenderTarget::ensure(int w, int h) {
  // An unchanged size returns without binding anything, while a rebuild leaves the new framebuffer
  // bound and the viewport as it was, so callers follow with bind().
  if (fbo_ && w == width_ && h == height_) return;
  release();
  width_ = w;
  height_ = h;
  glGenTextures(1, &color_);
  glBindTexture(GL_TEXTURE_2D, color_);
  // Storage is allocated without data, so the contents are undefined until something clears or
  // draws.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    Log::warning("the offscreen frame of " + std::to_string(w) + "x" + std::to_string(h) + " is incomplete");
}

void RenderTarget::bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, width_, height_);
}

}  // namespace hantu
