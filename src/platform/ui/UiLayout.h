#pragma once
// The walk over every interface tree, shared by drawing and hit-testing: back to front,
// canvases by sort order, then parents before children and earlier siblings first. Each
// object's rectangle is laid out in its parent's units and carried to the screen by the
// scales of the canvas and of every transform above it.
#include <cmath>
#include <cstdint>
#include <typeinfo>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiDrawList.h"

namespace hantu::ui_layout {

// What an interface walk needs to know of a component, found once per class: a failed
// dynamic_cast on every component of every object each frame was most of the walk's time.
enum UiKind : uint8_t { kRect = 1, kGraphic = 2, kSelectable = 4, kHandler = 8 };

inline uint8_t kindOf(const Component& c) {
  struct Entry {
    const std::type_info* type;
    uint8_t kind;
  };
  static std::vector<Entry> cache;
  const std::type_info* type = &typeid(c);
  for (const Entry& e : cache)
    if (e.type == type) return e.kind;
  uint8_t kind = 0;
  if (typeid(c) == typeid(RectTransform)) kind |= kRect;
  if (dynamic_cast<const Graphic*>(&c)) kind |= kGraphic;
  if (dynamic_cast<const Selectable*>(&c)) kind |= kSelectable;
  if (dynamic_cast<const PointerHandler*>(&c)) kind |= kHandler;
  cache.push_back({type, kind});
  return kind;
}

inline Graphic* asGraphic(Component& c) { return static_cast<Graphic*>(&c); }
inline Selectable* asSelectable(Component& c) { return static_cast<Selectable*>(&c); }
inline PointerHandler* asHandler(Component& c) {
  if (kindOf(c) & kSelectable) return asSelectable(c);
  return dynamic_cast<PointerHandler*>(&c);
}

// Canvas units of some object to screen pixels (bottom-left origin, y up).
struct Mapping {
  Vec2 offset;
  Vec2 scale{1, 1};
  Vec2 apply(Vec2 p) const { return {offset.x + scale.x * p.x, offset.y + scale.y * p.y}; }
};

struct Frame {
  Rect local;  // in the parent's units
  Mapping map;
};

inline RectTransform* rectOf(const SceneObject& o) {
  for (auto& c : o.components())
    if (kindOf(*c) & kRect) return static_cast<RectTransform*>(c.get());
  return nullptr;
}

inline Frame canvasFrame(const Canvas& canvas, Vec2 screen) {
  float s = canvas.scaleFor(screen);
  return {canvas.canvasRect(screen), {{0, 0}, {s, s}}};
}

inline Frame childFrame(const Frame& parent, const RectTransform* rt, const Transform& t) {
  Rect local = parent.local;
  Vec2 pivot = local.center();
  if (rt) {
    local = rt->layoutIn(parent.local);
    pivot = rt->pivotIn(parent.local);
  }
  Vec3 lp = t.localPosition();
  local.x += lp.x;
  local.y += lp.y;
  pivot = pivot + Vec2{lp.x, lp.y};
  Vec3 ls = t.localScale();
  Frame f;
  f.local = local;
  f.map.scale = {parent.map.scale.x * ls.x, parent.map.scale.y * ls.y};
  Vec2 at = parent.map.apply(pivot);
  f.map.offset = {at.x - f.map.scale.x * pivot.x, at.y - f.map.scale.y * pivot.y};
  return f;
}

inline ScreenRect screenRectOf(const Frame& f, float screenHeight) {
  Vec2 a = f.map.apply(f.local.min()), b = f.map.apply(f.local.max());
  float x0 = std::fmin(a.x, b.x), x1 = std::fmax(a.x, b.x);
  float y0 = std::fmin(a.y, b.y), y1 = std::fmax(a.y, b.y);
  return {x0, screenHeight - y1, x1 - x0, y1 - y0};
}

inline float pixelScaleOf(const Frame& f) { return std::fabs(f.map.scale.y); }

// fn(SceneObject&, const Frame&, const ScreenRect&) for every active object of every root
// canvas, back to front.
template <class Fn>
void visit(const World& world, Vec2 screen, Fn&& fn) {
  struct Walker {
    Fn& fn;
    float height;
    void walk(SceneObject& o, const Frame& f) {
      fn(o, f, screenRectOf(f, height));
      for (SceneObject* child : o.transform().children()) {
        if (!child->activeInHierarchy()) continue;
        walk(*child, childFrame(f, rectOf(*child), child->transform()));
      }
    }
  };
  Walker w{fn, screen.y};
  for (Canvas* canvas : Canvas::rootCanvases(world)) w.walk(canvas->object(), canvasFrame(*canvas, screen));
}

}  // namespace hantu::ui_layout
