#pragma once
// Something an interface object shows: a picture or a label. A graphic with `raycastTarget`
// catches the pointer over its rectangle, so panels block clicks meant for what lies below.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vec.h"
#include "platform/ui/UiDrawList.h"

namespace hantu {

class Graphic : public Component {
 public:
  Color color = Color::white();
  bool raycastTarget = true;

  // Refuses a colour with a channel that is not finite, with a warning.
  void setColor(Color c);

  // Adds what this graphic shows inside `rect`; `pixelScale` is screen pixels per canvas
  // unit here, `tint` multiplies the colour (a button that is not pressable looks dimmed).
  virtual void appendDrawItems(std::vector<UiDrawItem>& out, const ScreenRect& rect, float pixelScale,
                               Color tint) const = 0;

  // Set while a draw list is built by the selectable that uses this graphic.
  mutable Color frameTint_ = Color::white();
  mutable uint64_t tintStamp_ = 0;
};

// One warning line naming the component, for a value that is not a finite number.
bool refuseNonFinite(const Component& c, const char* what, float v);
bool refuseNonFinite(const Component& c, const char* what, Vec2 v);

}  // namespace hantu
