#pragma once
// Keyboard keys by their place on the keyboard, not by the letter a layout prints on them, so
// W A S D move the player on any layout.
#include <optional>
#include <string_view>

namespace hantu {

enum class Key {
  Space, Enter, Escape, Tab, Backspace,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  Count
};

inline constexpr int kKeyCount = static_cast<int>(Key::Count);

// "Space", "LeftShift", "UpArrow", "W", "7"; the inverse of keyFromName.
std::string_view keyName(Key key);
// Case-insensitive; also accepts "Return", "Esc", "Up", "Down", "Left", "Right", "Alpha7".
std::optional<Key> keyFromName(std::string_view name);

}  // namespace hantu
