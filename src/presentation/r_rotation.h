#pragma once
// Spins its object about one of its own axes at so many degrees per second, stepped with the
// physics; a random one picks its own speed and, about z, its own direction.
#include <string>

#include "platform/core/Component.h"

namespace game {

using namespace hantu;

class r_rotation : public Component {
 public:
  float nilai = 0;
  std::string arah;
  bool random = false;
  int rand = 0;

  void start() override;
  void fixedUpdate() override;
};

}  // namespace game
