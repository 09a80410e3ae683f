#pragma once
// Ordering of names and labels as a person sorts them, not as bytes sort:
//   1. character by character, ignoring ASCII case: "apple" < "Banana";
//   2. a proper prefix first, so the empty string comes first: "Item" < "Item2";
//   3. only when the strings are equal but for case, the first case difference decides, lower
//      case first: "a" < "A", "ab" < "Ab", "aB" < "Ab".
// Digits are characters, not numbers: "Item10" < "Item2".
// Weights: ASCII letters weigh as their lower-case byte; every other byte weighs its own value.
// So space and punctuation below 'a' ("!", "-", "_", digits...) come before the letters, "{|}~"
// after them, and bytes >= 0x80 (UTF-8 sequences) after all of ASCII, ordered by code point
// among themselves (UTF-8 preserves it); non-ASCII letters are not case-folded.
#include <string_view>

namespace hantu {

// Negative, zero or positive as a sorts before, with or after b. Zero only for equal strings.
int compareText(std::string_view a, std::string_view b);
inline bool textLess(std::string_view a, std::string_view b) { return compareText(a, b) < 0; }

// For std::sort, std::map and friends.
struct TextLess {
  bool operator()(std::string_view a, std::string_view b) const { return textLess(a, b); }
};

}  // namespace hantu
