#pragma once
// Leaves its parent when enabled, staying where it is in the world (an effect spawned under
// something that moves on), and a moment later tells the scene whether its sensor sees
// anything.
#include "platform/core/Component.h"
#include "platform/core/EventHook.h"

namespace hantu {
class VolumeSensor;
}

namespace game {

using namespace hantu;

class AutoUnParent : public Component {
 public:
  Ref<VolumeSensor> SensorPlayer;
  bool ResetPos = false;
  bool CustomEvent = false;
  bool FungsiSensor = false;
  EventHook OnFound;
  EventHook OnHide;

  void onEnable() override;
  void v_Action(bool found);
  void v_hancur();

 private:
  Sequence cekSensor();
};

}  // namespace game
