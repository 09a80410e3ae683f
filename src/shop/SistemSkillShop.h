#pragma once
// One page of the skill shop: the skills of one skill slot, bought and equipped like skins,
// under the page's key name KataKunci ("skill1", "skill2" or "skill3"). The page enabled last is
// the one its buttons talk to.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Arg.h"
#include "platform/core/Component.h"

namespace hantu {
class Button;
class Text;
class Texture;
}  // namespace hantu

namespace shop {

using namespace hantu;

class TombolSkin;

class SistemSkillShop : public Component {
 public:
  struct SkinSetup {
    std::string NamaSkin;
    std::string NamaPembuat;
    int HargaSkin = 0;
    std::shared_ptr<Texture> GambarSkin;
  };

  static inline Ref<SistemSkillShop> instance;

  int IDSkin = 0;
  std::string KataKunci;
  Ref<Button> TombolBeli;
  Ref<Text> TeksDuit;
  Ref<SceneObject> Tombol;
  TransformRef TempatTombol;
  int SkinPreview = 0;
  int DataDuit = 0;
  std::vector<SkinSetup> InfoSkin;
  std::vector<Ref<TombolSkin>> Skin;

  void onEnable() override;
  void start() override;

  void SetIDPreview(int id);
  void TombolUtama();
  void SpawnTombol();
  void CheckSkin();
  void GantiSkin();
  void CheckTombol();

  bool hasStarted() const { return started_; }

 private:
  std::string ownedKey(int skill) const { return KataKunci + std::to_string(skill); }
  bool started_ = false;
};

}  // namespace shop
