#pragma once
// Screen shake and a coloured hit flash. The state advances in the per-frame hook on
// unscaled time (a pause does not freeze the screen mid-jitter), so it is the same headless;
// the renderer only reads it: the shake offsets the view of the camera it is on (else the
// main camera), the flash covers the whole screen.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Vec.h"

namespace hantu {

class Camera;

class CameraEffects : public Component {
 public:
  float shakeAmplitude = 0.15f;  // world units at the start of a shake
  float shakeFrequency = 25;     // changes of direction per second

  // The effects of the scene: the first one, else one added to the main camera's object (or
  // to a new object when there is no camera).
  static CameraEffects& of(World& world);

  // A jitter that decays to nothing over `seconds`; a longer shake already running is kept.
  void shake(float seconds);
  // A full-screen overlay of `color` whose opacity falls from color.a to 0 over `seconds`.
  void flash(Color color, float seconds);

  bool isShaking() const { return shakeLeft_ > 0; }
  float shakeRemaining() const { return shakeLeft_; }
  // The view offset now (zero when not shaking).
  Vec3 shakeOffset() const { return offset_; }
  bool isFlashing() const { return flashLeft_ > 0; }
  // The overlay colour now; alpha 0 when no flash runs.
  Color flashColor() const;

  void update() override;
  void onDisable() override;

 private:
  void applyOffset(Vec3 offset);

  float shakeLeft_ = 0, shakeLength_ = 0;
  float flashLeft_ = 0, flashLength_ = 0;
  Color flashColor_ = Color::clear();
  Vec3 offset_;
  Ref<Camera> shaken_;  // the camera carrying offset_, cleared if the main camera changes
  double shakeClock_ = 0;
  uint32_t seed_ = 0x9e3779b9u;
};

}  // namespace hantu
