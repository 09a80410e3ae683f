/*
 * Turns a picture, its tint and its fill settings into at most one draw item, adding none when the
 * result would be invisible.
 */
#include "platform/ui/Image.h"

#include "platform/core/Registry.h"

namespace hantu {

HANTU_ENUM(FillMethod, None, Horizontal, Vertical, Radial360);

HANTU_COMPONENT(Image) {
  t.base<Graphic>();
  t.field("picture", &Image::picture);
  t.field("fillMethod", &Image::fillMethod);
  t.field("fillFromEnd", &Image::fillFromEnd);
  t.property("fillAmount", &Image::fillAmount, &Image::setFillAmount);
}

void Image::setFillAmount(float amount) {
  // Refused before clamping, so an infinite amount keeps the old fill instead of becoming full.
  if (refuseNonFinite(*this, "a fill amount", amount)) return;
  fillAmount_ = clamp01(amount);
}

void Image::appendDrawItems(std::vector<UiDrawItem>& out, const ScreenRect& rect, float, Color tint) const {
  Color c = color * tint;
  if (c.a <= 0) return;
  if (fillMethod != FillMethod::None && fillAmount_ <= 0) return;
  UiDrawItem& item = out.emplace_back();
  item.kind = UiDrawItem::Kind::Image;
  item.rect = rect;
  item.color = c;
  item.texture = picture;
  item.fillMethod = fillMethod;
  item.fillAmount = fillMethod == FillMethod::None ? 1 : fillAmount_;
  item.fillFromEnd = fillFromEnd;
  // Index in the high half, generation in the low: index 3, generation 2 gives 0x300000002. The
  // cast widens the index before the shift.
  item.sourceId = (static_cast<uint64_t>(id().index) << 32) | id().generation;
}

}  // namespace hantu
