#pragma once
#include <memory>
#include <string>

#include "platform/core/Component.h"

namespace hantu {
class Texture;
}

namespace game {

using namespace hantu;

// A descriptor (picture and text) on a collectible or a teleport point, whose pop-up event
// hooks show through the scene's Canvas_Notification.
class Item_Kunci : public Component {
 public:
  std::shared_ptr<Texture> Gambar;
  std::string Tulisan;

  void v_Collected();
  void v_SpawnPopupAja();
  void v_SpawnPopUpCustom(std::string tulisan);
};

}  // namespace game
