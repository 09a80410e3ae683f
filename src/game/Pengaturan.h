#pragma once
// The player's settings: music volume, effects volume and camera sensitivity. They live in the
// saved progress under keys of their own ("vol_musik", "vol_efek", "sensitivitas", whole
// percents; see docs/saved-progress.md) and take effect at once: the volumes on every sound
// source of their group, the sensitivity on the player's camera speeds when a player is there.
//
// Put it on an object that is always active, so the stored settings apply when the scene starts
// even if the settings panel is never opened; the panel's sliders call UbahPengaturan.
#include "platform/core/Component.h"
#include "platform/math/Vec.h"

namespace hantu {
class Slider;
class Text;
}  // namespace hantu

namespace game {

using namespace hantu;

class Pengaturan : public Component {
 public:
  static constexpr int kMusikDefault = 100;
  static constexpr int kEfekDefault = 100;
  static constexpr int kSensitivitasDefault = 100;
  static constexpr int kSensitivitasMin = 25;
  static constexpr int kSensitivitasMax = 300;

  Ref<Slider> SliderMusik;
  Ref<Slider> SliderEfek;
  Ref<Slider> SliderSensitivitas;
  Ref<Text> TeksMusik;
  Ref<Text> TeksEfek;
  Ref<Text> TeksSensitivitas;

  void start() override;

  // Reads the three sliders, stores what changed and applies it.
  void UbahPengaturan();
  void SetMusik(int percent);
  void SetEfek(int percent);
  void SetSensitivitas(int percent);

  // The stored settings, with their defaults when absent and clamped to their ranges.
  static int musik();
  static int efek();
  static int sensitivitas();

 private:
  void applyAll();
  void applyCamera();
  void showLabels();

  bool cameraCaptured_ = false;
  Vec2 cameraSpeed_;
  float cameraSpeedFps_ = 0;
};

}  // namespace game
