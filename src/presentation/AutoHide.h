#pragma once
// Switches its object off a while after each enabling (a flash, a prompt, a fire that went
// out); every enabling starts the wait afresh.
#include "platform/core/Component.h"

namespace game {

using namespace hantu;

class AutoHide : public Component {
 public:
  float Waktu = 1;

  void onEnable() override;

 private:
  Sequence hide();
};

}  // namespace game
