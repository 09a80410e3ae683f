#pragma once
// An interaction prompt whose text and icon hooks set.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace hantu {
class Image;
class Text;
class Texture;
}  // namespace hantu

namespace game {

using namespace hantu;

class SetInteraksi : public Component {
 public:
  std::vector<std::shared_ptr<Texture>> Gambar;
  Ref<Text> Teks;
  Ref<Image> ObjGambar;

  void v_Set(std::string tek);
  void v_SetGambbar(int id);
};

}  // namespace game
