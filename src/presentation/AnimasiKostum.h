#pragma once
// One endless looping tween started each time the object is enabled: a change of scale,
// position or rotation by a designer-set amount (decorations that bob, pulse or turn).
#include "platform/core/Component.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenSystem.h"

namespace hantu {
class TweenHandle;
}

namespace presentation {

using namespace hantu;

class AnimasiKostum : public Component {
 public:
  enum class Data { ScaleX, ScaleY, ScaleXY, ScaleXZ, ScaleYZ, ScaleXYZ, PosY, PosX, RotX, RotY, RotZ };

  bool RandomValue = false;
  float Lama_Animasi = 1;
  float Animasi_Value = 0;
  Ease PilihanEase = kDefaultEase;
  LoopStyle PilihanLoop = LoopStyle::Restart;
  Data PilihanAnimasi = Data::ScaleX;
  bool ResetPos = false;
  // Declared for the designers' scenes; nothing reads it.
  bool RandomTime = false;

  void onEnable() override;

 private:
  TweenHandle startTween();
};

}  // namespace presentation
