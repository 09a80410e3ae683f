/*
 * Works out how many screen pixels one canvas unit covers, and which canvases of a world are drawn
 * and in what order. Enabling a canvas enters it in one process-wide list; disabling or destroying
 * it takes it out. rootCanvases filters that list by world and nesting before sorting, while
 * canvasRect divides the screen by what scaleFor returns.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/ui/UiSystem.h"

namespace hantu {

HANTU_ENUM(CanvasScaleMode, ConstantPixelSize, ScaleWithScreenSize);
HANTU_ENUM(ScreenMatchMode, MatchWidthOrHeight, Expand, Shrink);

HANTU_COMPONENT(Canvas) {
  t.field("sortOrder", &Canvas::sortOrder);
  t.field("scaleMode", &Canvas::scaleMode);
  t.field("referenceResolution", &Canvas::referenceResolution);
  t.field("screenMatchMode", &Canvas::screenMatchMode);
  t.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  t.field("matchOrientation", &Canvas::matchOrientation);
  t.field("scaleFactor", &Canvas::scaleFactor);
}

namespace {
// Running canvases of every world; few, and a plain list keeps drawing free of any subsystem.
std::vector<Canvas*>& running() {
  static std::vector<Canvas*> list;
  return list;
}
uint64_t nextCreationOrder = 1;
}  // namespace

Canvas::Canvas() : creationOrder_(nextCreationOrder++) {}

// Destruction erases too, since a pointer left in the list would dangle; erasing one that is
// already gone does nothing.
Canvas::~Canvas() { std::erase(running(), this); }

void Canvas::onEnable() {
  installInterface(world());
  // The search keeps a repeated enable from listing the canvas twice, which rootCanvases would
  // then return twice.
  if (std::find(running().begin(), running().end(), this) == running().end()) running().push_back(this);
}

void Canvas::onDisable() { std::erase(running(), this); }

float Canvas::scaleFor(Vec2 screen) const {
  // warned_ is never cleared, so a canvas warns once in its life, even if a different setting goes
  // bad later.
  auto unusable = [&](const char* why) {
    if (!warned_) {
      warned_ = true;
      Log::warning(describe() + ": " + why + "; drawing at one pixel per unit");
    }
    return 1.0f;
  };
  if (scaleMode == CanvasScaleMode::ConstantPixelSize) {
    if (!std::isfinite(scaleFactor) || scaleFactor <= 0) return unusable("the scale factor is not above zero");
    return scaleFactor;
  }
  // Written as !(x > 0) so that NaN is caught too; x <= 0 would let it through.
  if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0) || !std::isfinite(referenceResolution.x) ||
      !std::isfinite(referenceResolution.y))
    return unusable("the reference resolution is not above zero");
  if (!(screen.x > 0) || !(screen.y > 0)) return 1.0f;
  Vec2 reference = referenceResolution;
  // A 720 x 1280 screen against 1280 x 720 swaps the reference, making both ratios 1 instead of
  // 0.5625 and 1.78. A square screen counts as wide.
  if (matchOrientation && (screen.y > screen.x) != (reference.y > reference.x)) reference = {reference.y, reference.x};
  const float byWidth = screen.x / reference.x;
  const float byHeight = screen.y / reference.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand: return std::min(byWidth, byHeight);
    case ScreenMatchMode::Shrink: return std::max(byWidth, byHeight);
    case ScreenMatchMode::MatchWidthOrHeight: break;
  }
  float match = std::isfinite(matchWidthOrHeight) ? clamp01(matchWidthOrHeight) : 0.5f;
  // Ratios of 2 and 0.5 with match 0.5 average to 0 in log space, giving scale 1; a plain average
  // would give 1.25.
  return std::exp2(lerp(std::log2(byWidth), std::log2(byHeight), match));
}

Rect Canvas::canvasRect(Vec2 screen) const {
  float s = scaleFor(screen);
  return {0, 0, screen.x / s, screen.y / s};
}

std::vector<Canvas*> Canvas::rootCanvases(const World& world) {
  std::vector<Canvas*> out;
  for (Canvas* c : running()) {
    if (&c->world() != &world || !c->isActiveAndEnabled()) continue;
    bool nested = false;
    for (Transform* t = c->transform().parent(); t && !nested; t = t->parent())
      if (Canvas* outer = t->object().getComponent<Canvas>(); outer && outer->enabled()) nested = true;
    if (!nested) out.push_back(c);
  }
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
    return a->creationOrder() < b->creationOrder();
  });
  return out;
}

}  // namespace hantu
