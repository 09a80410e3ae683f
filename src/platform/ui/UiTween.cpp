#include "platform/ui/UiTween.h"

namespace hantu {

// The tween ends by itself once the rectangle is gone, so the captured pointer is never used
// after that.
TweenHandle tweenAnchoredPosition(RectTransform& rect, Vec2 to, float seconds) {
  RectTransform* r = &rect;
  return Tween::custom<Vec2>(
      rect, [r] { return r->anchoredPosition(); }, [r](Vec2 v) { r->setAnchoredPosition(v); }, to, seconds);
}

TweenHandle tweenAnchoredX(RectTransform& rect, float to, float seconds) {
  RectTransform* r = &rect;
  return Tween::custom<float>(
      rect, [r] { return r->anchoredPosition().x; }, [r](float x) { r->setAnchoredX(x); }, to, seconds);
}

TweenHandle tweenAnchoredY(RectTransform& rect, float to, float seconds) {
  RectTransform* r = &rect;
  return Tween::custom<float>(
      rect, [r] { return r->anchoredPosition().y; }, [r](float y) { r->setAnchoredY(y); }, to, seconds);
}

}  // namespace hantu
