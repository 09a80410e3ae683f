#pragma once
// Lays its active children out in a row, left to right in child order, centred in its own
// rectangle and `spacing` canvas units apart (children anchored at the middle); each keeps its
// own size and height. For rows whose buttons are cloned at run time (a shop's items).
#include "platform/core/Component.h"

namespace hantu {

class HorizontalLayout final : public Component {
 public:
  float spacing = 10;

  // After the per-frame hooks, so children added or removed this frame are placed before
  // they are drawn.
  void lateUpdate() override;
};

}  // namespace hantu
