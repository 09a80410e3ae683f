#pragma once
// The skin shop: the shown character's model, one button per skin, a preview of the pressed
// skin on the model, and a main button that reads "SKIN TERPAKAI" (worn), "GUNAKAN SKIN" (wear
// an owned skin) or the price of a skin not owned yet, which can also be tried on. Owned skins
// and the worn skin live in the saved progress; coins are read from the store every frame.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Arg.h"
#include "platform/core/Component.h"

namespace hantu {
class Button;
class Material;
class Renderer;
class SkinnedMeshRenderer;
class Text;
class TextMesh3D;
class Texture;
}  // namespace hantu

namespace shop {

using namespace hantu;

class TombolSkin;

class SistemSkin : public Component {
 public:
  struct SkinSetup {
    std::string NamaSkin;
    std::string NamaPembuat;
    std::string TulisanInfo;
    int HargaSkin = 0;
    std::shared_ptr<Texture> GambarSkin;
    std::shared_ptr<Material> MaterialSkin;
  };
  struct SetSkin {
    std::string NamaKarakter;  // the key name in the saved progress ("SkinPocong", "SkinKunti")
    Ref<SceneObject> ObjKarakter;
    Ref<SkinnedMeshRenderer> ObjRenderer;
    std::vector<SkinSetup> InfoSkin;
  };

  static inline Ref<SistemSkin> instance;
  static inline int IDSkin = 0;

  int IDKarakter = 0;
  Ref<SceneObject> Karakter;
  Ref<Renderer> PocongNya;
  Ref<SceneObject> Tombol;
  Ref<SceneObject> TombolCoba;
  Ref<Button> TombolBeli;
  TransformRef TempatTombol;
  Ref<Text> TeksDuit;
  Ref<TextMesh3D> TeksPembuat;
  Ref<TextMesh3D> TeksInfo;
  int SkinPreview = 0;
  int DataDuit = 0;
  std::vector<SetSkin> SkinKarakter;
  std::vector<Ref<TombolSkin>> Skin;

  void onCreate() override;
  void start() override;
  void update() override;

  void SetIDPreview(int id);
  void TombolUtama();
  void v_CobaSkin();
  void SpawnTombol();
  void CheckSkin();
  void GantiSkin();
  void CheckTombol();

 private:
  // The shown character's record; nullptr (with one line) when IDKarakter has none.
  SetSkin* shown();
  const SkinSetup* previewed();
  std::string ownedKey(int skin);
  std::string wornKey();
};

}  // namespace shop
