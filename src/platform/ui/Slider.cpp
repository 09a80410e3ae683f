/*
 * Turns a press or drag into a value, and the value back into a picture. followPointer() makes a
 * fraction along the slider from the pointer, setNormalizedValue() maps it onto the range, and
 * store() normalises the result, redraws and raises the event. The setters for range and rounding
 * pass the current value through store() again, so it follows the new limits.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/core/Registry.h"

namespace hantu {

HANTU_ENUM(SliderDirection, LeftToRight, RightToLeft, BottomToTop, TopToBottom);

HANTU_COMPONENT(Slider) {
  t.base<Selectable>();
  // The range before the value, so a copy clamps the value into the copied range.
  t.property("minValue", &Slider::minValue, &Slider::setMinValue);
  t.property("maxValue", &Slider::maxValue, &Slider::setMaxValue);
  t.property("wholeNumbers", &Slider::wholeNumbers, &Slider::setWholeNumbers);
  t.property("value", &Slider::value, &Slider::setValue);
  t.field("direction", &Slider::direction);
  t.field("fillImage", &Slider::fillImage);
  t.field("handle", &Slider::handle);
  t.field("onValueChanged", &Slider::onValueChanged);
}

float Slider::normalise(float v) const {
  if (wholeNumbers_) v = std::round(v);
  return clamp(v, minValue_, maxValue_);
}

float Slider::normalizedValue() const {
  if (maxValue_ == minValue_) return 0;
  return clamp01((value_ - minValue_) / (maxValue_ - minValue_));
}

void Slider::store(float v, bool notify) {
  v = normalise(v);
  // Compared after normalising: with wholeNumbers and a value of 3, a drag to 3.4 rounds back to 3
  // and raises nothing.
  if (v == value_) return;
  value_ = v;
  refreshVisuals();
  if (notify && isActiveAndEnabled()) onValueChanged.invoke();
}

void Slider::setValue(float v) {
  if (!refuseNonFinite(*this, "a value", v)) store(v, true);
}

void Slider::setValueWithoutNotify(float v) {
  if (!refuseNonFinite(*this, "a value", v)) store(v, false);
}

void Slider::setNormalizedValue(float fraction) {
  if (refuseNonFinite(*this, "a fraction", fraction)) return;
  // A fraction of 0.25 in 0..10 asks for 2.5, which wholeNumbers then rounds to 3.
  setValue(lerp(minValue_, maxValue_, clamp01(fraction)));
}

void Slider::setMinValue(float v) {
  if (refuseNonFinite(*this, "a minimum", v)) return;
  minValue_ = v;
  store(value_, true);
  // store() returns early when the value stays the same, yet the fraction moves with the range: 5
  // is 0.5 of 0..10 but 0.375 of 2..10.
  refreshVisuals();
}

void Slider::setMaxValue(float v) {
  if (refuseNonFinite(*this, "a maximum", v)) return;
  maxValue_ = v;
  store(value_, true);
  refreshVisuals();
}

void Slider::setWholeNumbers(bool on) {
  wholeNumbers_ = on;
  store(value_, true);
}

void Slider::onCreate() {
  // Brings the starting value into range without raising the event.
  value_ = normalise(value_);
  refreshVisuals();
}

void Slider::refreshVisuals() {
  const float f = normalizedValue();
  const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
  const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  if (Image* fill = fillImage.get()) {
    fill->fillMethod = horizontal ? FillMethod::Horizontal : FillMethod::Vertical;
    fill->fillFromEnd = reversed;
    fill->setFillAmount(f);
  }
  if (RectTransform* h = handle.get()) {
    float at = reversed ? 1 - f : f;
    Vec2 lo = h->anchorMin(), hi = h->anchorMax();
    // Both anchors meet at one point on the sliding axis; the other axis keeps its own.
    if (horizontal) {
      lo.x = hi.x = at;
    } else {
      lo.y = hi.y = at;
    }
    h->setAnchorMin(lo);
    h->setAnchorMax(hi);
  }
}

void Slider::followPointer(const PointerEvent& e) {
  RectTransform* rt = object().getComponent<RectTransform>();
  if (!rt) return;
  ScreenRect r = rt->screenRect();
  float f = 0;
  switch (direction) {
    case SliderDirection::LeftToRight:
    case SliderDirection::RightToLeft:
      if (!(r.width > 0)) return;
      f = (e.screenPosition.x - r.x) / r.width;
      break;
    case SliderDirection::BottomToTop:
    case SliderDirection::TopToBottom:
      if (!(r.height > 0)) return;
      // Screen y grows downwards, so this measures up from the bottom edge: top 100, height 200
      // and a pointer at 150 give 0.75.
      f = (r.y + r.height - e.screenPosition.y) / r.height;
      break;
  }
  if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) f = 1 - f;
  setNormalizedValue(f);
}

}  // namespace hantu
