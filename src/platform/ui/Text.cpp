/*
 * Holds a label's string and turns it into at most one draw item per call, with a version that
 * rises when the string changes.
 */
#include "platform/ui/Text.h"

#include "platform/core/Registry.h"

namespace hantu {

HANTU_ENUM(TextAlign, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
           LowerCenter, LowerRight);

HANTU_COMPONENT(Text) {
  t.base<Graphic>();
  t.property("text", &Text::text, &Text::setText);
  t.field("fontSize", &Text::fontSize);
  t.field("alignment", &Text::alignment);
  t.field("bold", &Text::bold);
}

void Text::setText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  ++version_;
}

void Text::setFontSize(float size) {
  if (refuseNonFinite(*this, "a font size", size)) return;
  if (size > 0) fontSize = size;
}

void Text::appendDrawItems(std::vector<UiDrawItem>& out, const ScreenRect& rect, float pixelScale, Color tint) const {
  Color c = color * tint;
  // fontSize is a public field, so it can be set without setFontSize(); the negated test also
  // stops a NaN size.
  if (text_.empty() || c.a <= 0 || !(fontSize > 0)) return;
  UiDrawItem& item = out.emplace_back();
  item.kind = UiDrawItem::Kind::Text;
  item.rect = rect;
  item.color = c;
  item.text = text_;
  item.fontSize = fontSize * pixelScale;
  item.align = alignment;
  item.bold = bold;
  // Index in the high 32 bits, generation in the low: index 5, generation 2 gives 0x500000002.
  item.sourceId = (static_cast<uint64_t>(id().index) << 32) | id().generation;
  item.textVersion = version_;
}

}  // namespace hantu
