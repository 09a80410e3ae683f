#pragma once
// Draws the world with OpenGL 3.3. Added only by play and screenshot, after a Window made
// its context current; nothing here exists headless.
//
// A frame runs fixed passes: the shadow map of the main light; then every enabled camera
// (those drawing into render textures first, then those drawing to the screen, each in
// increasing depth) with its clear, opaque surfaces, transparent surfaces and particles, and
// world-space text drawn over the scene; then the hit flash and the interface. Frames go to
// an offscreen target the size of the screen (input/Screen.h), then to the window;
// readPixels() gives the last frame for screenshots.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Subsystem.h"
#include "platform/core/SubsystemOrder.h"
#include "platform/math/Vec.h"
#include "platform/render/DrawItems.h"
#include "platform/ui/UiDrawList.h"

namespace hantu {

class TextRaster;

class RenderSystem : public Subsystem {
 public:
  using UiSource = std::function<std::vector<UiDrawItem>(World&, Vec2 screenSize)>;
  using Stats = RenderStats;

  RenderSystem();
  ~RenderSystem() override;

  int order() const override { return subsystem_order::kRender; }
  void render(World& world) override;

  // Where the interface comes from (buildUiDrawList in the game); none draws no interface.
  void setUiSource(UiSource source) { uiSource_ = std::move(source); }

  // Of the last frame.
  const Stats& stats() const { return stats_; }

  int width() const;
  int height() const;
  // The last frame, RGBA rows from the top.
  std::vector<uint8_t> readPixels() const;

  TextRaster& text();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  UiSource uiSource_;
  Stats stats_;
};

}  // namespace hantu
