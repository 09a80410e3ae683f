#pragma once
// The scene's single pop-up: a picture with a top and a bottom line that grows in, stands two
// seconds and shrinks away. Every call starts its own closing; earlier closings still run.
#include <memory>
#include <string>

#include "platform/core/Component.h"

namespace hantu {
class Image;
class Text;
class Texture;
}  // namespace hantu

namespace game {

using namespace hantu;

class Canvas_Notification : public Component {
 public:
  static inline Ref<Canvas_Notification> instance;

  Ref<SceneObject> ObjUtama;
  Ref<Image> GambarUtama;
  Ref<Text> TeksAtas;
  Ref<Text> TeksBawah;

  void onCreate() override;
  void v_Active(const std::string& Tatas, const std::string& TBawah, std::shared_ptr<Texture> TGambar);

 private:
  Sequence closeLater();
};

}  // namespace game
