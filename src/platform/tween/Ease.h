#pragma once
// Easing curves: progress 0..1 in, eased progress out. Every curve returns exactly 0 at 0 and
// exactly 1 at 1; back and elastic curves leave 0..1 in between.
#include <cstdint>

namespace hantu {

// The order is the designer-data numbering; append new curves at the end.
enum class Ease : uint8_t {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InSine, OutSine, InOutSine,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// What a tween uses when nobody picks a curve: fast start, gentle stop, no overshoot.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The back curves' overshoot constant; out-back peaks 10% past its end.
inline constexpr float kBackOvershoot = 1.70158f;

// `t` outside 0..1 is clamped.
float evaluate(Ease ease, float t);

}  // namespace hantu
