#pragma once
// One track's buy frame on the upgrade panel: title, icon, "LEVEL l/n", and the buy button
// with the next level's price, or "LEVEL MAX" and no press at the top. The price's coin mark
// (IkonHarga, optional) shows only while there is a price.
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
  Ref<SceneObject> IkonHarga;

  void FungsiTombol();
};

}  // namespace shop
