#pragma once
// The skill shop's categories: a tab per skill slot shows that slot's page, and the preview
// objects of the shown category show the previewed skill.
#include <array>
#include <memory>
#include <vector>

#include "platform/core/Component.h"

namespace hantu {
class Image;
class Texture;
}  // namespace hantu

namespace shop {

using namespace hantu;

class SistemKameraSkillShop : public Component {
 public:
  struct Data {
    Ref<SceneObject> SkillKategori;          // the category's group of preview objects
    std::vector<Ref<SceneObject>> SkillList;  // one preview object per skill
  };

  static inline Ref<SistemKameraSkillShop> instance;

  int Kategori = 0;
  std::vector<Ref<SceneObject>> KategoriObject;
  std::vector<Ref<Image>> Tombol;
  std::array<std::shared_ptr<Texture>, 2> GambarTombol;  // 0 a tab not selected, 1 the selected one
  std::vector<Data> SkillKategori;

  void onCreate() override;
  void start() override;

  void BtnSetKategori(int id);
  void SetShop();
  void SetWarnaTombol();
  void PreviewSkill(int id);
};

}  // namespace shop
