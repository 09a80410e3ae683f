/*
 * Compares two strings in a single pass over their shared length: a case-folded difference returns
 * at once, then length decides, and the remembered case difference comes last.
 */
#include "platform/math/TextOrder.h"

#include <algorithm>

namespace hantu {
namespace {

bool isUpper(unsigned char c) { return c >= 'A' && c <= 'Z'; }
unsigned char weight(unsigned char c) { return isUpper(c) ? static_cast<unsigned char>(c + ('a' - 'A')) : c; }

}  // namespace

int compareText(std::string_view a, std::string_view b) {
  size_t n = std::min(a.size(), b.size());
  int caseDifference = 0;  // the first one, lower case first
  for (size_t i = 0; i < n; ++i) {
    auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
    unsigned char wa = weight(ca), wb = weight(cb);
    if (wa != wb) return wa < wb ? -1 : 1;
    // Only noted here, since a later letter outranks case: "Ab" against "aC" still returns -1 at b
    // < c.
    if (caseDifference == 0 && ca != cb) caseDifference = isUpper(ca) ? 1 : -1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return caseDifference;
}

}  // namespace hantu
