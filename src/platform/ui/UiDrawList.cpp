/*
 * Walks the interface back to front and collects draw items, first recording on each graphic the
 * tint its selectables ask for. As parents come before children, a tint set on a graphic further
 * down is in place when that graphic is drawn.
 */
#include "platform/ui/UiDrawList.h"

#include "platform/core/World.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiLayout.h"

namespace hantu {

std::vector<UiDrawItem> buildUiDrawList(World& world, Vec2 screenSize) {
  using namespace ui_layout;
  // A new stamp for each build makes the tints of earlier builds stale, so no pass has to reset
  // them.
  static uint64_t stamp = 0;
  static size_t lastCount = 0;
  ++stamp;
  std::vector<UiDrawItem> out;
  out.reserve(lastCount);
  visit(world, screenSize, [&](SceneObject& o, const Frame& f, const ScreenRect& r) {
    auto& components = o.components();
    // Selectables first: one may dim a graphic on its own object, listed before it. Without a
    // target of its own a selectable dims the object's first graphic.
    Graphic* first = nullptr;
    bool anySelectable = false;
    for (auto& c : components) {
      const uint8_t kind = kindOf(*c);
      if ((kind & kGraphic) && !first) first = asGraphic(*c);
      anySelectable = anySelectable || (kind & kSelectable);
    }
    if (anySelectable)
      for (auto& c : components) {
        if (!(kindOf(*c) & kSelectable) || !c->isActiveAndEnabled()) continue;
        Selectable* s = asSelectable(*c);
        Graphic* g = s->targetGraphic.get();
        if (!g) g = first;
        if (!g) continue;
        Color tint = s->currentTint();
        // Two selectables on one graphic multiply: a pressed 0.6 and a disabled 0.78 give 0.468.
        g->frameTint_ = g->tintStamp_ == stamp ? g->frameTint_ * tint : tint;
        g->tintStamp_ = stamp;
      }
    // Comes after the tinting, since a selectable here may dim a graphic on another object.
    if (!first || !(r.width > 0) || !(r.height > 0)) return;
    const float pixelScale = pixelScaleOf(f);
    for (auto& c : components) {
      if (!(kindOf(*c) & kGraphic) || !c->isActiveAndEnabled()) continue;
      Graphic* g = asGraphic(*c);
      g->appendDrawItems(out, r, pixelScale, g->tintStamp_ == stamp ? g->frameTint_ : Color::white());
    }
  });
  lastCount = out.size();
  return out;
}

}  // namespace hantu
