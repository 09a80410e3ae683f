#pragma once
// The root of an interface tree: a screen-space overlay drawn over the 3D view. Canvases with
// a higher sort order are drawn over (and take the pointer before) lower ones; equal orders
// go by creation. A canvas under another canvas is simply part of the outer tree.
//
// The scaler keeps layouts made for the reference resolution looking the same on other
// screens: the scale blends (in log space) between fitting the width and fitting the height,
// by `matchWidthOrHeight` (0 width, 1 height).
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vec.h"
#include "platform/ui/RectTransform.h"

namespace hantu {

class World;

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas final : public Component {
 public:
  Canvas();
  ~Canvas() override;

  int sortOrder = 0;
  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{1280, 720};
  float matchWidthOrHeight = 0.5f;
  float scaleFactor = 1;  // for ConstantPixelSize

  // Screen pixels per canvas unit; 1 for settings that cannot give a scale.
  float scaleFor(Vec2 screen) const;
  // The whole canvas in canvas units.
  Rect canvasRect(Vec2 screen) const;
  uint64_t creationOrder() const { return creationOrder_; }

  void onEnable() override;
  void onDisable() override;

  // Running canvases of a world that are not inside another canvas, back to front.
  static std::vector<Canvas*> rootCanvases(const World& world);

 private:
  uint64_t creationOrder_;
  mutable bool warned_ = false;
};

}  // namespace hantu
