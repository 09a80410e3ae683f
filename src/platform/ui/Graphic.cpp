/*
 * Guards interface values against NaN and infinity: the refuseNonFinite overloads warn and return
 * true, and the caller then keeps its old value.
 */
#include "platform/ui/Graphic.h"

#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Registry.h"

namespace hantu {

HANTU_COMPONENT(Graphic) {
  t.field("color", &Graphic::color);
  t.field("raycastTarget", &Graphic::raycastTarget);
}

namespace {
std::string shown(float v) {
  // NaN has to be tested first: it fails v > 0 and would be shown as "-inf".
  if (std::isnan(v)) return "nan";
  return v > 0 ? "inf" : "-inf";
}
}  // namespace

bool refuseNonFinite(const Component& c, const char* what, float v) {
  if (std::isfinite(v)) return false;
  Log::warning(c.describe() + ": refused " + what + " " + shown(v) + ", which is not a finite number");
  return true;
}

bool refuseNonFinite(const Component& c, const char* what, Vec2 v) {
  if (std::isfinite(v.x) && std::isfinite(v.y)) return false;
  std::string x = std::isfinite(v.x) ? std::to_string(v.x) : shown(v.x);
  std::string y = std::isfinite(v.y) ? std::to_string(v.y) : shown(v.y);
  Log::warning(c.describe() + ": refused " + what + " (" + x + ", " + y + "), which is not a finite number");
  return true;
}

void Graphic::setColor(Color c) {
  // All four channels pass before the colour is assigned, so a bad one never leaves it half
  // changed, and the first bad one ends the warnings.
  for (float v : {c.r, c.g, c.b, c.a})
    if (refuseNonFinite(*this, "a colour channel", v)) return;
  color = c;
}

}  // namespace hantu
