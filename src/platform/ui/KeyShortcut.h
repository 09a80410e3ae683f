#pragma once
// A keyboard key for an on-screen button, for desktop players: the key going down presses and
// clicks the button on the same object, going up releases it. A key that went down in the
// frame the button was shown belongs to whatever showed it: one key opening a panel must not
// also press the panel's own button with the same key (Escape opening and closing a menu).
#include <cstdint>
#include <string>

#include "platform/core/Component.h"

namespace hantu {

class KeyShortcut : public Component {
 public:
  std::string key;  // a key name: "J", "LeftShift", "1"

  void onEnable() override;
  void update() override;

 private:
  uint64_t enabledFrame_ = 0;
};

}  // namespace hantu
