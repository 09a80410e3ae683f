#pragma once
// A text label. The text is shown exactly as it stands: markup such as "<b>" is never
// interpreted. Labels do not catch the pointer unless asked (`raycastTarget`), so a counter
// drawn over the camera drag area does not block it.
//
// The game rewrites counters every frame; writing the same text again costs a comparison,
// and a new text only bumps `version()`, which the renderer uses to lay out and draw again.
#include <cstdint>
#include <string>

#include "platform/ui/Graphic.h"

namespace hantu {

class Text final : public Graphic {
 public:
  Text() { raycastTarget = false; }

  float fontSize = 14;  // canvas units
  TextAlign alignment = TextAlign::MiddleCenter;
  bool bold = false;

  const std::string& text() const { return text_; }
  void setText(const std::string& text);
  uint32_t version() const { return version_; }
  // Refuses a size that is not finite or not above zero, with a warning.
  void setFontSize(float size);

  void appendDrawItems(std::vector<UiDrawItem>& out, const ScreenRect& rect, float pixelScale,
                       Color tint) const override;

 private:
  std::string text_;
  uint32_t version_ = 0;
};

}  // namespace hantu
