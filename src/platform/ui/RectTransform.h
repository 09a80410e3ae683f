#pragma once
// The rectangle of an interface object, laid out inside its parent's rectangle.
//
// Units are canvas units (pixels at the canvas's reference resolution); y is up and (0, 0) is
// the parent's lower-left corner, as in the rest of the engine. Anchors are fractions of the
// parent's rectangle; the object's pivot sits at the anchor point (between the two anchors,
// by the pivot) plus `anchoredPosition`; its size is the anchors' span plus `sizeDelta`.
//
// The object's transform adds to that: its local position moves the rectangle (canvas units,
// x and y), and its local scale scales it and its children about the pivot, so position and
// scale tweens work on interface objects as they do on the rest of the scene. Rotation is not
// drawn.
#include "platform/core/Component.h"
#include "platform/math/Vec.h"
#include "platform/ui/UiDrawList.h"

namespace hantu {

class Canvas;

// x, y: the lower-left corner.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + width / 2, y + height / 2}; }
  bool operator==(const Rect&) const = default;
};

class RectTransform final : public Component {
 public:
  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 anchoredPosition() const { return anchoredPosition_; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  // Each setter refuses values that are not finite, with a warning, and keeps the old one.
  void setAnchorMin(Vec2 v);
  void setAnchorMax(Vec2 v);
  void setPivot(Vec2 v);
  void setAnchoredPosition(Vec2 v);
  void setAnchoredX(float x) { setAnchoredPosition({x, anchoredPosition_.y}); }
  void setAnchoredY(float y) { setAnchoredPosition({anchoredPosition_.x, y}); }
  void setSizeDelta(Vec2 v);
  // Anchors spread over the whole parent, no offsets.
  void stretchToParent();

  // The layout rectangle inside a parent rectangle, before the transform's position and
  // scale; both in the same units.
  Rect layoutIn(const Rect& parent) const;
  // The pivot's place for that layout.
  Vec2 pivotIn(const Rect& parent) const;

  // This frame's rectangle relative to the canvas (canvas units, y up), scales included,
  // for the current screen size.
  Rect rect() const;
  // Its size in canvas units before scales.
  Vec2 size() const;
  // In screen pixels, top-left origin, y down (as the draw list).
  ScreenRect screenRect() const;
  // The canvas this rectangle is drawn on; nullptr outside every canvas.
  Canvas* canvas() const;

 private:
  bool refuse(Vec2 v, const char* what) const;

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_;
  Vec2 sizeDelta_{100, 100};
};

}  // namespace hantu
