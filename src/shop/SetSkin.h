#pragma once
// Puts each character's worn skin (from the saved progress) on its model wherever characters
// are shown: the chosen one only, or every character when MenuKhusus is set.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace hantu {
class Material;
class Renderer;
}  // namespace hantu

namespace shop {

using namespace hantu;

class SetSkin : public Component {
 public:
  struct Karakter {
    std::string NamaKarakter;  // the same key name as the skin shop's
    Ref<Renderer> RenderKarakter;
    std::vector<std::shared_ptr<Material>> Mat;  // entry i: the material of skin i
  };

  static inline int IDKarakter = 0;

  bool MenuKhusus = false;
  std::vector<Karakter> SkinKarakter;

  void start() override;
  void v_SetSmua();

 private:
  void wear(const Karakter& karakter);
};

}  // namespace shop
