#pragma once
// Switches a collider on a while after its object is enabled: dropped loot cannot be picked up
// before it has flown out.
#include "platform/core/Component.h"

namespace hantu {
class Collider;
}

namespace game {

using namespace hantu;

class Drop_Aktif : public Component {
 public:
  float waktu = 0;
  Ref<Collider> Col;

  void onEnable() override;

 private:
  Sequence aktif();
};

}  // namespace game
