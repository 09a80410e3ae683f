#pragma once
// Named animation events turned into hooks: a clip calls _PlayAnimasi(name) at a chosen moment
// and every entry with that name raises its hook, and, when asked, its end hook a fixed time
// later. The end timers die with the component (or its object's deactivation).
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EventHook.h"

namespace game {

using namespace hantu;

struct CustomEventAnimasi {
  std::string NamaFungsi;
  EventHook Eventnya;
  bool IsAutoEndEvent = false;
  float TimerAktif = 0;
  EventHook EventEnd;
};

class L_Animation_Event : public Component {
 public:
  std::vector<CustomEventAnimasi> _Animasi;

  void _PlayAnimasi(std::string nama);

 private:
  Sequence endAfter(size_t index, float seconds);
};

}  // namespace game
