#pragma once
// Draws the world with OpenGL 3.3: every enabled camera in order of depth, then the
// interface draw list, then the hit flash. Added only by play and screenshot, after a
// Window made its context current; nothing here exists headless.
//
// Frames go to an offscreen target the size of the screen (input/Screen.h), then to the
// window; readPixels() gives the last frame for screenshots. Opaque surfaces are drawn one
// instanced call per mesh and picture; transparent ones (colour alpha below 1, sprites, 3D
// text, particles) back to front after them.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Subsystem.h"
#include "platform/math/Vec.h"
#include "platform/ui/UiDrawList.h"

namespace hantu {

class TextRaster;

class RenderSystem : public Subsystem {
 public:
  using UiSource = std::function<std::vector<UiDrawItem>(World&, Vec2 screenSize)>;

  RenderSystem();
  ~RenderSystem() override;

  int order() const override { return 1000; }
  void render(World& world) override;

  // Where the interface comes from (buildUiDrawList in the game); none draws no interface.
  void setUiSource(UiSource source) { uiSource_ = std::move(source); }

  struct Stats {
    int drawCalls = 0;
    int instances = 0;
    int culled = 0;
  };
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
