#include "platform/ui/UiDrawList.h"

#include "platform/core/World.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiLayout.h"

namespace hantu {

std::vector<UiDrawItem> buildUiDrawList(World& world, Vec2 screenSize) {
  static uint64_t stamp = 0;
  ++stamp;
  std::vector<UiDrawItem> out;
  ui_layout::visit(world, screenSize, [&](SceneObject& o, const ui_layout::Frame& f, const ScreenRect& r) {
    auto& components = o.components();
    // Selectables first: one may dim a graphic on its own object, listed before it.
    for (auto& c : components) {
      if (!c->isActiveAndEnabled()) continue;
      if (auto* s = dynamic_cast<Selectable*>(c.get()))
        if (Graphic* g = s->target()) {
          Color tint = s->currentTint();
          g->frameTint_ = g->tintStamp_ == stamp ? g->frameTint_ * tint : tint;
          g->tintStamp_ = stamp;
        }
    }
    if (!(r.width > 0) || !(r.height > 0)) return;
    const float pixelScale = ui_layout::pixelScaleOf(f);
    for (auto& c : components) {
      if (!c->isActiveAndEnabled()) continue;
      if (auto* g = dynamic_cast<Graphic*>(c.get()))
        g->appendDrawItems(out, r, pixelScale, g->tintStamp_ == stamp ? g->frameTint_ : Color::white());
    }
  });
  return out;
}

}  // namespace hantu
