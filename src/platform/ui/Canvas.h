#pragma once
// The root of an interface tree: a screen-space overlay drawn over the 3D view. Canvases with
// a higher sort order are drawn over (and take the pointer before) lower ones; equal orders
// go by creation. A canvas under another canvas is simply part of the outer tree.
//
// The scaler keeps layouts made for the reference resolution looking the same on other
// screens. `screenMatchMode` says how:
//   MatchWidthOrHeight  the scale blends (in log space) between fitting the width and fitting
//                       the height, by `matchWidthOrHeight` (0 width, 1 height);
//   Expand              the canvas is at least the reference size both ways, so a layout
//                       anchored to its corners and edges never crowds on any shape;
//   Shrink              the canvas is at most the reference size both ways.
// With `matchOrientation`, a screen taller than wide is matched against the reference turned
// on its side (720 x 1280 for 1280 x 720), so widgets keep their size in portrait.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vec.h"
#include "platform/ui/RectTransform.h"

namespace hantu {

class World;

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class Canvas final : public Component {
 public:
  Canvas();
  ~Canvas() override;

  int sortOrder = 0;
  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{1280, 720};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.5f;
  bool matchOrientation = false;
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
