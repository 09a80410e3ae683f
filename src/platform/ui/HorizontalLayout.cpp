#include "platform/ui/HorizontalLayout.h"

#include <vector>

#include "platform/core/Registry.h"
#include "platform/ui/RectTransform.h"

namespace hantu {

HANTU_COMPONENT(HorizontalLayout) { t.field("spacing", &HorizontalLayout::spacing); }

void HorizontalLayout::lateUpdate() {
  std::vector<RectTransform*> row;
  for (SceneObject* child : transform().children())
    if (child->activeSelf())
      if (RectTransform* r = child->getComponent<RectTransform>()) row.push_back(r);
  if (row.empty()) return;
  float total = spacing * static_cast<float>(row.size() - 1);
  for (RectTransform* r : row) total += r->size().x;
  float x = -total / 2;
  for (RectTransform* r : row) {
    const float w = r->size().x;
    // The pivot's offset from the anchor: a child pivoted at its left edge starts at x.
    r->setAnchoredX(x + w * r->pivot().x);
    x += w + spacing;
  }
}

}  // namespace hantu
