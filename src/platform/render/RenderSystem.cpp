/*
 * Renders a world into an offscreen frame and copies that to the window. Scene lists, look,
 * surfaces and lights are gathered once per frame and shared by the shadow pass and each camera's
 * scene pass; the flash and interface go on top at the end. The GPU cache, frame target and passes
 * live in Impl across frames, while the stats restart with each one. The offscreen frame stays
 * intact after the copy, which is what readPixels() reads.
 */
#include "platform/render/RenderSystem.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include "platform/core/World.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraEffects.h"
#include "platform/render/GpuCache.h"
#include "platform/render/InterfacePass.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/SceneGather.h"
#include "platform/render/ScenePass.h"
#include "platform/render/ShadowPass.h"
#include "platform/ui/Texture.h"

namespace hantu {

struct RenderSystem::Impl {
  GpuCache gpu;
  RenderTarget frame;
  ShadowPass shadows;
  ScenePass scene;
  InterfacePass interface;
};

RenderSystem::RenderSystem() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to destroy it.
RenderSystem::~RenderSystem() = default;

int RenderSystem::width() const { return impl_->frame.width(); }
int RenderSystem::height() const { return impl_->frame.height(); }
TextRaster& RenderSystem::text() { return impl_->gpu.raster(); }

std::vector<uint8_t> RenderSystem::readPixels() const {
  const RenderTarget& f = impl_->frame;
  std::vector<uint8_t> px(static_cast<size_t>(f.width()) * f.height() * 4);
  // Before the first render there is no framebuffer and the size is 0 by 0, so the result is
  // empty.
  if (!f.framebuffer()) return px;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, f.framebuffer());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  std::vector<uint8_t> bottomUp(px.size());
  glReadPixels(0, 0, f.width(), f.height(), GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  const auto row = static_cast<size_t>(f.width()) * 4;
  // OpenGL returns the bottom row first, so rows are copied in reverse: at height 3, output row 0
  // comes from row 2.
  for (int y = 0; y < f.height(); ++y)
    std::memcpy(&px[static_cast<size_t>(y) * row], &bottomUp[static_cast<size_t>(f.height() - 1 - y) * row], row);
  return px;
}

void RenderSystem::render(World& world) {
  Impl& s = *impl_;
  stats_ = {};
  Vec2 screen = Screen::size();
  // A screen of zero size still gets a 1 by 1 target.
  int w = std::max(1, static_cast<int>(screen.x)), h = std::max(1, static_cast<int>(screen.y));
  s.frame.ensure(w, h);
  s.frame.bind();
  // glClear leaves depth untouched while depth writes are masked off, so they are switched on
  // first.
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  SceneLists scene = gatherScene(world);
  RenderLook look = RenderSettings::of(world);
  std::vector<Surface> surfaces = placeSurfaces(scene, s.gpu);
  FrameLights lights = FrameLights::of(scene);
  const Light* mainLight = scene.lights.empty() ? nullptr : scene.lights.front();
  ShadowInfo shadow = s.shadows.draw(mainLight, Camera::main(world), look, surfaces, stats_);

  // Render textures first, so the screen's cameras and the interface show this frame's.
  std::stable_partition(scene.cameras.begin(), scene.cameras.end(),
                        [](const Camera* c) { return c->targetTexture && c->targetTexture->isRenderTarget(); });
  // The partition is stable, so cameras keep their gathered order within each of the two groups.
  for (const Camera* cam : scene.cameras) {
    // A null target means the camera draws to the screen's frame, and drawnInto is then 0.
    RenderTarget* target = s.gpu.target(cam->targetTexture);
    (target ? *target : s.frame).bind();
    GLuint drawnInto = target ? target->colorTexture() : 0;
    s.scene.draw(*cam, scene, surfaces, lights, look, shadow, s.gpu, drawnInto, stats_);
  }

  // The last camera may have left a render texture bound, so the frame is bound again before the
  // flash and interface.
  s.frame.bind();
  Color flash = scene.effects && scene.effects->isFlashing() ? scene.effects->flashColor() : Color::clear();
  std::vector<UiDrawItem> ui;
  if (uiSource_) ui = uiSource_(world, {static_cast<float>(w), static_cast<float>(h)});
  s.interface.draw(flash, ui, {static_cast<float>(w), static_cast<float>(h)}, s.gpu, stats_);

  // To the window.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, s.frame.framebuffer());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  // The blit left the window as the draw framebuffer; this points both reading and drawing back at
  // the frame.
  glBindFramebuffer(GL_FRAMEBUFFER, s.frame.framebuffer());
  s.gpu.endFrame();
}

}  // namespace hantu
