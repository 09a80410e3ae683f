#pragma once
// A character's try button: a rewarded video watched to the end raises OnVideoSukses, whose
// calls choose the character and start the game (v_BehasilPakai).
#include "platform/core/Component.h"
#include "platform/core/EventHook.h"

namespace shop {

using namespace hantu;

class BtnTestKarakter : public Component {
 public:
  EventHook OnVideoSukses;

  void v_Coba();
  void VideoBerhasil(bool check);
  void v_BehasilPakai();
};

}  // namespace shop
