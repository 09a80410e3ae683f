#pragma once
// The floating bar of a damageable target: its display name, "health / maximum" and a fill.
// It is shown while its object is active and hides itself about 5 s after each timer reset.
#include <string>

#include "platform/core/Component.h"

namespace hantu {
class Image;
class Text;
}  // namespace hantu

namespace game {

using namespace hantu;

class SIstemInfoDarah : public Component {
 public:
  static constexpr float kDisplaySeconds = 5;

  Ref<Text> TeksNama;
  Ref<Text> TeksDarah;
  Ref<Image> GambarDarah;
  float DarahSaatIni = 0;
  float DarahMax = 0;
  float TimerSaatIni = kDisplaySeconds;

  void onEnable() override;
  void update() override;

  void UpdateText(const std::string& nama, float darah, float MaxDarah);
};

}  // namespace game
