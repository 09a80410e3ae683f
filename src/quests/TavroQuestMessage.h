#pragma once
// The bridge through which event hooks anywhere in a scene (a defeat, a pickup, a trigger
// volume) report quest targets to the quest progress.
#include <string>

#include "platform/core/Component.h"

namespace game {

using namespace hantu;

class TavroQuestMessage : public Component {
 public:
  void SendPesan(std::string ID);
};

}  // namespace game
