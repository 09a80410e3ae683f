#pragma once
// Ordering of names and labels as a person sorts them, not as bytes sort.
//
// Which locale: the game's texts are Indonesian, and Indonesian collation is the common Unicode
// (CLDR root) order with no tailoring: the 26 Latin letters in alphabet order, case ignored
// first and lower case first on a tie, digits before letters and compared one character at a
// time. For names made of letters, digits and spaces (object names, skin and teleport ids) the
// rules below give exactly that order. Elsewhere they differ from it: punctuation and symbols
// weigh their byte here, so "_" and "{|}~" sort after the digits ("_" before the letters, the
// others after them), where the Unicode order puts every punctuation mark and symbol before the
// digits; and non-ASCII letters sort by code point after all of ASCII instead of beside their
// base letter ("é" after "z", not beside "e").
//
// The rules:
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
