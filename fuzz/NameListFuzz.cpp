// The downloaded name list: a body from the network split into names, repeats dropped, sorted
// both ways and numbered, as the panel shows it.
#include <algorithm>

#include "FuzzInput.h"
#include "enemies/Cek_Data.h"
#include "platform/math/TextOrder.h"

using namespace hantu;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> names = game::Cek_Data::splitLines(fuzz::text(data, size));
  std::reverse(names.begin(), names.end());
  game::Cek_Data::removeDuplicates(names);
  // The culture-aware order must be a strict weak order, or sorting is undefined.
  std::vector<std::string> sorted = names;
  std::sort(sorted.begin(), sorted.end(), TextLess{});
  if (!std::is_sorted(sorted.begin(), sorted.end(), TextLess{})) __builtin_trap();
  for (size_t i = 0; i + 1 < sorted.size(); ++i)
    if (textLess(sorted[i + 1], sorted[i])) __builtin_trap();
  std::string shown = game::Cek_Data::numbered(names);
  // Every name is shown once, each on a line of its own.
  if (static_cast<size_t>(std::count(shown.begin(), shown.end(), '\n')) < names.size()) __builtin_trap();
  return 0;
}
