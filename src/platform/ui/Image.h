#pragma once
// A picture (or a plain coloured rectangle without one), optionally filled only in part: the
// game shows health and counters as bars filled to a fraction.
#include <memory>

#include "platform/ui/Graphic.h"
#include "platform/ui/Texture.h"

namespace hantu {

class Image final : public Graphic {
 public:
  std::shared_ptr<Texture> picture;
  FillMethod fillMethod = FillMethod::None;
  bool fillFromEnd = false;  // from the right, the top, or counter-clockwise

  float fillAmount() const { return fillAmount_; }
  // Clamped to 0..1; a value that is not finite is refused with a warning.
  void setFillAmount(float amount);

  void appendDrawItems(std::vector<UiDrawItem>& out, const ScreenRect& rect, float pixelScale,
                       Color tint) const override;

 private:
  float fillAmount_ = 1;
};

}  // namespace hantu
