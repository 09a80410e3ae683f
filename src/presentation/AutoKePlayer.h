#pragma once
// A dropped coin that, after lying still for a moment, homes in on the player: each frame it
// closes an eighth of the way to a point a little above the player's feet.
#include "platform/core/Arg.h"
#include "platform/core/Component.h"

namespace game {

using namespace hantu;

class AutoKePlayer : public Component {
 public:
  bool Auto = false;
  TransformRef Karakter;

  void start() override;
  void update() override;

 private:
  Sequence tunggu();
};

}  // namespace game
