#pragma once
// Relays the animation events of the character's model to the player controller above it.
#include <string>

#include "platform/core/Component.h"

namespace game {

using namespace hantu;
class TavroDevKontrol3D;

class TavroDevAction : public Component {
 public:
  Ref<TavroDevKontrol3D> Kontrol;

  void start() override;
  void CustomAnimasi(std::string iya);
  void PanggilAction(int id);
};

}  // namespace game
