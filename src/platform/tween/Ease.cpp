/*
 * Turns a tween's linear progress into eased progress with one closed formula per curve. The
 * evaluate function settles both ends first, then switches on the curve. The polynomial and bounce
 * families go through small helpers that mirror one base shape to get their other forms. No state
 * is kept between calls, so a tween can run its progress backwards for a ping-pong leg.
 */
#include "platform/tween/Ease.h"

#include <cmath>

#include "platform/core/Registry.h"
#include "platform/tween/TweenSystem.h"

namespace hantu {

// Same names and order as the enum in Ease.h. A new curve also needs a case in evaluate, or it
// plays linearly.
HANTU_ENUM(Ease, Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InQuart,
           OutQuart, InOutQuart, InQuint, OutQuint, InOutQuint, InSine, OutSine, InOutSine, InExpo,
           OutExpo, InOutExpo, InCirc, OutCirc, InOutCirc, InBack, OutBack, InOutBack, InElastic,
           OutElastic, InOutElastic, InBounce, OutBounce, InOutBounce);
// Loop styles are designer data too (a looping decoration's "PilihanLoop").
HANTU_ENUM(LoopStyle, Restart, PingPong, Incremental);

namespace {

constexpr float kPi = 3.14159265358979323846f;

float power(float t, int n) {
  float r = t;
  for (int i = 1; i < n; ++i) r *= t;
  return r;
}

// The in, out and in-out forms of the polynomial curves t^n.
float inPower(float t, int n) { return power(t, n); }
float outPower(float t, int n) { return 1 - power(1 - t, n); }
// Two half-size copies of the in curve, the second turned half a turn, meeting at 0.5. With n = 2,
// t = 0.25 gives 0.5 * 0.5 / 2 = 0.125 and t = 0.75 gives 0.875.
float inOutPower(float t, int n) {
  return t < 0.5f ? power(2 * t, n) / 2 : 1 - power(2 - 2 * t, n) / 2;
}

// Four parabolas of equal steepness, each reaching 1 where the next begins, with low points at
// 0.75, 0.9375 and 0.984375 after the first. For t = 0.5 the second applies: t becomes about
// -0.04545 and the result is 0.765625.
float outBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

}  // namespace

// NaN progress fails the first test and gives 0.
float evaluate(Ease ease, float t) {
  // The ends are exact for every curve, which expo and elastic would otherwise miss.
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  constexpr float c1 = kBackOvershoot;
  constexpr float c2 = kBackOvershoot * 1.525f;
  // One more than c1, so that in-back's c3 - c1 comes to 1 at the end.
  constexpr float c3 = kBackOvershoot + 1;
  constexpr float c4 = 2 * kPi / 3;
  constexpr float c5 = 2 * kPi / 4.5f;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return inPower(t, 2);
    case Ease::OutQuad: return outPower(t, 2);
    case Ease::InOutQuad: return inOutPower(t, 2);
    case Ease::InCubic: return inPower(t, 3);
    case Ease::OutCubic: return outPower(t, 3);
    case Ease::InOutCubic: return inOutPower(t, 3);
    case Ease::InQuart: return inPower(t, 4);
    case Ease::OutQuart: return outPower(t, 4);
    case Ease::InOutQuart: return inOutPower(t, 4);
    case Ease::InQuint: return inPower(t, 5);
    case Ease::OutQuint: return outPower(t, 5);
    case Ease::InOutQuint: return inOutPower(t, 5);
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return (1 - std::cos(kPi * t)) / 2;
    case Ease::InExpo: return std::exp2(10 * t - 10);
    case Ease::OutExpo: return 1 - std::exp2(-10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(10 - 20 * t)) / 2;
    // The early returns keep t between 0 and 1, so the circle curves never take the root of a
    // negative number.
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                      : (std::sqrt(1 - (2 - 2 * t) * (2 - 2 * t)) + 1) / 2;
    case Ease::InBack: return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack: {
      float u = t - 1;
      return 1 + c3 * u * u * u + c1 * u * u;
    }
    case Ease::InOutBack:
      return t < 0.5f ? (4 * t * t * ((c2 + 1) * 2 * t - c2)) / 2
                      : ((2 * t - 2) * (2 * t - 2) * ((c2 + 1) * (2 * t - 2) + c2) + 2) / 2;
    // The phase offset puts the sine at -1 when t = 1, so the negated product lands on 1.
    case Ease::InElastic: return -std::exp2(10 * t - 10) * std::sin((10 * t - 10.75f) * c4);
    case Ease::OutElastic: return std::exp2(-10 * t) * std::sin((10 * t - 0.75f) * c4) + 1;
    case Ease::InOutElastic:
      return t < 0.5f ? -(std::exp2(20 * t - 10) * std::sin((20 * t - 11.125f) * c5)) / 2
                      : std::exp2(10 - 20 * t) * std::sin((20 * t - 11.125f) * c5) / 2 + 1;
    case Ease::InBounce: return 1 - outBounce(1 - t);
    case Ease::OutBounce: return outBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1 - outBounce(1 - 2 * t)) / 2 : (1 + outBounce(2 * t - 1)) / 2;
  }
  return t;  // a value outside the enumeration (bad designer data) plays linearly
}

}  // namespace hantu
