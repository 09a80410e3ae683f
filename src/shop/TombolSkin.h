#pragma once
// One button of the skin shop or of a skill shop page: its picture, price, check mark on the
// item in use, price tag and try mark while the item is not owned.
#include "platform/core/Component.h"

namespace hantu {
class Image;
class Text;
}  // namespace hantu

namespace shop {

using namespace hantu;

class TombolSkin : public Component {
 public:
  int ID = 0;
  Ref<Image> Img_Pocong;
  Ref<Text> Harga;
  Ref<SceneObject> Obj_Centang;
  Ref<SceneObject> Obj_Harga;
  Ref<SceneObject> Obj_TombolCoba;

  void PencetTombol();
  void PencetTombolSkill();
  void v_SetSkinNya();
};

}  // namespace shop
