#pragma once
// One track's buy frame on the upgrade panel: title, icon, "LEVEL l/n", and the buy button
// with the next level's price, or "LEVEL MAX" and no press at the top.
#include "platform/core/Component.h"

namespace hantu {
class Button;
class Image;
class Text;
}  // namespace hantu

namespace shop {

using namespace hantu;

class FrameBeliUpgrade : public Component {
 public:
  int ID = 0;
  Ref<Text> TeksAtas;
  Ref<Image> GambarTengah;
  Ref<Text> TeksLevel;
  Ref<Text> TeksTombol;
  Ref<Button> Tombol;

  void FungsiTombol();
};

}  // namespace shop
