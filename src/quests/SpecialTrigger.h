#pragma once
// An object that hooks show and hide, except while the world map is open.
#include "platform/core/Component.h"

namespace game {

using namespace hantu;

class SpecialTrigger : public Component {
 public:
  void Aktif(bool aktif);
};

}  // namespace game
