#pragma once
// Tweens of an interface rectangle's anchored position (panels that slide in and out).
//
//   tweenAnchoredX(panel, -300, 0.5f).setEase(Ease::OutBack);
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"

namespace hantu {

TweenHandle tweenAnchoredPosition(RectTransform& rect, Vec2 to, float seconds);
// Only x moves; y stays whatever it is (or whatever else sets it).
TweenHandle tweenAnchoredX(RectTransform& rect, float to, float seconds);
TweenHandle tweenAnchoredY(RectTransform& rect, float to, float seconds);

}  // namespace hantu
