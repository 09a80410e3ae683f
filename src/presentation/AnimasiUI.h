#pragma once
// A panel's entrance, played every time it is shown: the panel pops up to its own size, or its
// buttons appear one after another, each growing from nothing or sliding down from 700 above.
//
// WaktuNyata (ours): the waits and tweens run on unscaled time, for panels shown while the game
// is paused with a time scale of 0 (the pause menu), which would otherwise never appear.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vec.h"
#include "platform/tween/Ease.h"

namespace hantu {
class AudioClip;
class TweenHandle;
}  // namespace hantu

namespace presentation {

using namespace hantu;

class AnimasiUI : public Component {
 public:
  bool AutoClose = false;
  bool AnimasiPosisi = false;
  bool CustomSuara = false;
  bool AutoAmbilChild = false;
  std::vector<Ref<SceneObject>> Obj_TombolNya;
  bool ObjDisableMode = false;
  bool TungguDulu = false;
  bool DiriSendiri = false;
  Ease PilihanEase = kDefaultEase;
  float WaktuTunggu = 0;
  float WaktuLamaAnimasi = 0.3f;
  float WaktuAnimasi = 0.1f;
  std::shared_ptr<AudioClip> SuaraCustom;
  Vec3 SaveSize{0, 0, 0};
  bool WaktuNyata = false;
  // Declared for the designers' scenes; nothing reads them.
  bool AdaSuara = false;
  int IDSuara = 0;

  void onEnable() override;

 private:
  void collectChildren();
  void prepare(SceneObject& target);
  Sequence buttons();
  Sequence self();
  // A wait in scaled time, or in real time with WaktuNyata.
  Sequence pause(float seconds);
  TweenHandle& finish(TweenHandle& tween) const;

  bool savedPosition_ = false;
  Vec3 ownPosition_;
};

}  // namespace presentation
