#pragma once
// A keyboard key for an on-screen button, for desktop players: the key going down presses and
// clicks the button on the same object, going up releases it.
#include <string>

#include "platform/core/Component.h"

namespace hantu {

class KeyShortcut : public Component {
 public:
  std::string key;  // a key name: "J", "LeftShift", "1"

  void update() override;
};

}  // namespace hantu
