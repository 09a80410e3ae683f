#pragma once
// Removes its object a while after each enabling (a puff of smoke, a dropped item), raising a
// hook first; can leave something behind through MunculItem.
#include "platform/core/Component.h"
#include "platform/core/EventHook.h"

namespace game {

using namespace hantu;

class AutoHancur : public Component {
 public:
  float LamaHancur = 3;
  EventHook OnHancur;
  Ref<SceneObject> ObjectMuncul;

  void onEnable() override;
  void MunculItem();

 private:
  Sequence hancur();
};

}  // namespace game
