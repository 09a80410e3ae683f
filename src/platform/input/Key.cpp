/*
 * Turns keys into names and names back into keys. Both directions share one table indexed by the
 * enum's value; the reverse lookup tries that table, then the aliases, then the "Alpha" digit
 * form, and gives nullopt when all three miss.
 */
#include "platform/input/Key.h"

#include <array>
#include <cctype>
#include <string>

namespace hantu {
namespace {

// Kept in the order of the Key enum, because keyName indexes by the enum's value and keyFromName
// casts an index back. A key added without its name would leave an empty entry at the end, which
// an empty input would then match.
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "Space", "Enter", "Escape", "Tab", "Backspace",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
};

struct Alias {
  std::string_view name;
  Key key;
};
constexpr Alias kAliases[] = {
    {"Return", Key::Enter}, {"Esc", Key::Escape}, {"Up", Key::UpArrow},
    {"Down", Key::DownArrow}, {"Left", Key::LeftArrow}, {"Right", Key::RightArrow},
    {"Shift", Key::LeftShift},
};

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

std::string_view keyName(Key key) {
  int i = static_cast<int>(key);
  return i >= 0 && i < kKeyCount ? kNames[i] : std::string_view("None");
}

std::optional<Key> keyFromName(std::string_view name) {
  for (int i = 0; i < kKeyCount; ++i)
    if (sameIgnoringCase(name, kNames[i])) return static_cast<Key>(i);
  for (const Alias& a : kAliases)
    if (sameIgnoringCase(name, a.name)) return a.key;
  // "Alpha7" becomes Digit0 + 7, which is Digit7 as long as the ten digit keys stay consecutive in
  // the enum.
  if (name.size() == 6 && sameIgnoringCase(name.substr(0, 5), "Alpha") && name[5] >= '0' && name[5] <= '9')
    return static_cast<Key>(static_cast<int>(Key::Digit0) + (name[5] - '0'));
  return std::nullopt;
}

}  // namespace hantu
