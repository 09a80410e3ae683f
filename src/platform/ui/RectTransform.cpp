/*
 * Computes interface rectangles from anchors, pivot, offsets and the transforms above them.
 * pivotIn and layoutIn handle one object inside a given parent rectangle; layOut chains such steps
 * from the outermost canvas down to the object. rect, size, screenRect and canvas each run layOut
 * afresh, so nothing is cached: changes show at once, but every call walks up to the top of the
 * tree.
 */
#include "platform/ui/RectTransform.h"

#include <vector>

#include "platform/core/Registry.h"
#include "platform/input/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiLayout.h"

namespace hantu {

HANTU_COMPONENT(RectTransform) {
  t.property("anchorMin", &RectTransform::anchorMin, &RectTransform::setAnchorMin);
  t.property("anchorMax", &RectTransform::anchorMax, &RectTransform::setAnchorMax);
  t.property("pivot", &RectTransform::pivot, &RectTransform::setPivot);
  t.property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::setAnchoredPosition);
  t.property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::setSizeDelta);
}

bool RectTransform::refuse(Vec2 v, const char* what) const { return refuseNonFinite(*this, what, v); }

void RectTransform::setAnchorMin(Vec2 v) {
  if (!refuse(v, "anchorMin")) anchorMin_ = v;
}
void RectTransform::setAnchorMax(Vec2 v) {
  if (!refuse(v, "anchorMax")) anchorMax_ = v;
}
void RectTransform::setPivot(Vec2 v) {
  if (!refuse(v, "pivot")) pivot_ = v;
}
void RectTransform::setAnchoredPosition(Vec2 v) {
  if (!refuse(v, "anchoredPosition")) anchoredPosition_ = v;
}
void RectTransform::setSizeDelta(Vec2 v) {
  if (!refuse(v, "sizeDelta")) sizeDelta_ = v;
}

// The pivot is left as it was; with no offsets and a full span it does not affect the layout
// rectangle.
void RectTransform::stretchToParent() {
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  anchoredPosition_ = {};
  sizeDelta_ = {};
}

Vec2 RectTransform::pivotIn(const Rect& parent) const {
  Vec2 lo{parent.x + anchorMin_.x * parent.width, parent.y + anchorMin_.y * parent.height};
  Vec2 hi{parent.x + anchorMax_.x * parent.width, parent.y + anchorMax_.y * parent.height};
  return {lo.x + (hi.x - lo.x) * pivot_.x + anchoredPosition_.x,
          lo.y + (hi.y - lo.y) * pivot_.y + anchoredPosition_.y};
}

// With a parent 1280 wide, anchors 0 and 1, pivot 0.5 and sizeDelta -40, the width is 1240 and the
// pivot lies at 640, so x is 20: a margin of 20 on both sides.
Rect RectTransform::layoutIn(const Rect& parent) const {
  Vec2 span{(anchorMax_.x - anchorMin_.x) * parent.width, (anchorMax_.y - anchorMin_.y) * parent.height};
  Vec2 size = span + sizeDelta_;
  Vec2 p = pivotIn(parent);
  return {p.x - size.x * pivot_.x, p.y - size.y * pivot_.y, size.x, size.y};
}

namespace {

struct Chain {
  Canvas* canvas = nullptr;
  ui_layout::Frame frame;
};

// Lays the path from the outermost canvas (or the top of the tree) down to `self`.
Chain layOut(const RectTransform& self, Vec2 screen) {
  std::vector<SceneObject*> path;
  Canvas* canvas = nullptr;
  size_t canvasAt = 0;
  for (Transform* t = &self.transform(); t; t = t->parent()) {
    path.push_back(&t->object());
    // No break here: each canvas found higher up replaces the last, so the outermost wins and
    // nested ones are laid out as plain rectangles.
    if (Canvas* c = t->object().getComponent<Canvas>()) {
      canvas = c;
      canvasAt = path.size() - 1;
    }
  }
  if (!canvas) canvasAt = path.size() - 1;
  Chain chain{canvas, {}};
  if (canvas) {
    chain.frame = ui_layout::canvasFrame(*canvas, screen);
  } else {
    chain.frame.local = {0, 0, screen.x, screen.y};
  }
  // Without a canvas the top object is itself laid out inside the screen rectangle. With one,
  // canvasFrame supplies the starting frame and the canvas object's own anchors are not applied
  // here.
  if (!canvas) {
    SceneObject* top = path[canvasAt];
    chain.frame = ui_layout::childFrame(chain.frame, ui_layout::rectOf(*top), top->transform());
  }
  // The path runs from self upwards, so counting down lays out parents before children. With
  // canvasAt 2 it visits 1, then 0; when self is the canvas it does not run.
  for (size_t i = canvasAt; i-- > 0;)
    chain.frame = ui_layout::childFrame(chain.frame, ui_layout::rectOf(*path[i]), path[i]->transform());
  return chain;
}

}  // namespace

Rect RectTransform::rect() const {
  Chain c = layOut(*this, Screen::size());
  // The mapped corners are in screen pixels; dividing by the canvas scale brings them back to
  // canvas units.
  float s = c.canvas ? c.canvas->scaleFor(Screen::size()) : 1.0f;
  Vec2 a = c.frame.map.apply(c.frame.local.min()), b = c.frame.map.apply(c.frame.local.max());
  // A negative scale can swap the corners, so they are sorted to keep width and height from going
  // negative.
  Vec2 lo{std::fmin(a.x, b.x) / s, std::fmin(a.y, b.y) / s};
  Vec2 hi{std::fmax(a.x, b.x) / s, std::fmax(a.y, b.y) / s};
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Read from the local rectangle before the map is applied, which is why scales do not count.
Vec2 RectTransform::size() const { return layOut(*this, Screen::size()).frame.local.size(); }

ScreenRect RectTransform::screenRect() const {
  Vec2 screen = Screen::size();
  return ui_layout::screenRectOf(layOut(*this, screen).frame, screen.y);
}

Canvas* RectTransform::canvas() const { return layOut(*this, Screen::size()).canvas; }

}  // namespace hantu
