/*
 * Hides a panel or its buttons when enabled, then tweens them into view. onEnable records the
 * resting size and place, prepares the targets and starts one of two sequences: self() for the
 * panel as a whole, or buttons() for the listed objects in turn. Both wait through pause() and
 * pass their tweens through finish(), so waits and tweens follow the same clock.
 */
#include "presentation/AnimasiUI.h"

#include <algorithm>

#include "game/KumpulanSuara.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/tween/Tween.h"

namespace presentation {

HANTU_COMPONENT(AnimasiUI) {
  t.field("AutoClose", &AnimasiUI::AutoClose);
  t.field("AnimasiPosisi", &AnimasiUI::AnimasiPosisi);
  t.field("CustomSuara", &AnimasiUI::CustomSuara);
  t.field("AutoAmbilChild", &AnimasiUI::AutoAmbilChild);
  t.field("Obj_TombolNya", &AnimasiUI::Obj_TombolNya);
  t.field("ObjDisableMode", &AnimasiUI::ObjDisableMode);
  t.field("TungguDulu", &AnimasiUI::TungguDulu);
  t.field("DiriSendiri", &AnimasiUI::DiriSendiri);
  t.field("PilihanEase", &AnimasiUI::PilihanEase);
  t.field("WaktuTunggu", &AnimasiUI::WaktuTunggu);
  t.field("WaktuLamaAnimasi", &AnimasiUI::WaktuLamaAnimasi);
  t.field("WaktuAnimasi", &AnimasiUI::WaktuAnimasi);
  t.field("SuaraCustom", &AnimasiUI::SuaraCustom);
  t.field("SaveSize", &AnimasiUI::SaveSize);
  t.field("WaktuNyata", &AnimasiUI::WaktuNyata);
  t.field("AdaSuara", &AnimasiUI::AdaSuara);
  t.field("IDSuara", &AnimasiUI::IDSuara);
}

namespace {

// Done once `seconds` of real time have passed, whatever the time scale.
class RealtimeWait final : public AsyncOperation {
 public:
  RealtimeWait(const World& world, float seconds) : world_(world), until_(world.time().unscaledTime + seconds) {}
  // The small slack keeps rounding in the sum from holding the wait for one more frame.
  bool isDone() const override { return world_.time().unscaledTime + 1e-6 >= until_; }

 private:
  // Held by reference, so the world must outlive the wait.
  const World& world_;
  double until_;
};

}  // namespace

void AnimasiUI::onEnable() {
  // Ends an entrance left from an earlier enabling, so two never run together.
  stopAllSequences();
  if (AutoAmbilChild) collectChildren();
  // Zero stands for not set. This must come before prepare, which may set the scale to zero.
  if (SaveSize == Vec3{0, 0, 0}) SaveSize = transform().localScale();
  // Taken only once, since a later enabling may find the panel still lifted or partway down.
  if (!savedPosition_) {
    ownPosition_ = transform().localPosition();
    savedPosition_ = true;
  }
  if (DiriSendiri) {
    prepare(object());
    startSequence(self());
  } else {
    if (!AutoClose) startSequence(buttons());
    for (const Ref<SceneObject>& button : Obj_TombolNya) {
      SceneObject* b = button.get();
      if (!b) continue;
      prepare(*b);
      if (ObjDisableMode) b->setActive(false);
    }
  }
  // Works once: the first enabling records the size and place, then switches the panel off, and
  // clearing the flag lets the next enabling play the entrance.
  if (AutoClose) {
    AutoClose = false;
    object().setActive(false);
    stopAllSequences();
  }
}

void AnimasiUI::collectChildren() {
  // Each enabling would otherwise list the same children again, and every showing would play
  // each button once more and take longer; a child already listed is not added twice.
  for (SceneObject* child : transform().children()) {
    Ref<SceneObject> ref(child);
    if (std::find(Obj_TombolNya.begin(), Obj_TombolNya.end(), ref) == Obj_TombolNya.end())
      Obj_TombolNya.push_back(ref);
  }
}

// With DiriSendiri and AnimasiPosisi, a panel resting at y 40 starts at 740, and self() brings it
// back to 40.
void AnimasiUI::prepare(SceneObject& target) {
  if (AnimasiPosisi) {
    const Vec3 p = transform().localPosition();
    const Quat q = transform().localRotation();
    target.transform().setLocalPosition({q.x, p.y + 700, 0});
  } else {
    target.transform().setLocalScale({0, 0, 0});
  }
}

TweenHandle& AnimasiUI::finish(TweenHandle& tween) const {
  tween.setEase(PilihanEase);
  if (WaktuNyata) tween.setIgnoreTimeScale();
  return tween;
}

Sequence AnimasiUI::pause(float seconds) {
  if (WaktuNyata)
    co_await untilDone(std::make_shared<RealtimeWait>(world(), seconds));
  else
    co_await wait(seconds);
}

Sequence AnimasiUI::buttons() {
  for (const Ref<SceneObject>& button : Obj_TombolNya)
    if (SceneObject* b = button.get()) prepare(*b);
  if (TungguDulu) co_await pause(WaktuTunggu);
  co_await pause(0);
  // Buttons may be added while the entrance runs: the length is read again each time.
  for (size_t i = 0; i < Obj_TombolNya.size(); ++i) {
    if (CustomSuara) game::KumpulanSuara::playOnce(SuaraCustom);
    // An entry whose object is gone is skipped, though its pause below still runs.
    if (SceneObject* b = Obj_TombolNya[i].get()) {
      // Undoes the switching off in onEnable; by now the button is already shrunk or lifted, so it
      // does not flash at full size.
      if (ObjDisableMode) b->setActive(true);
      TweenHandle tween = AnimasiPosisi ? Tween::moveLocal(*b, Vec3{0, 0, 0}, WaktuLamaAnimasi)
                                        : Tween::scale(*b, Vec3{1, 1, 1}, WaktuLamaAnimasi);
      finish(tween);
    }
    // The wait runs from the start of a tween, not its end, so entrances overlap: with a step of
    // 0.1 and a length of 0.3, the fifth button starts at about 0.4 and finishes at about 0.7.
    co_await pause(WaktuAnimasi);
  }
}

Sequence AnimasiUI::self() {
  if (TungguDulu) co_await pause(WaktuTunggu);
  // When sliding, prepare left the scale alone, so this normally ends at the size the panel
  // already has.
  TweenHandle grow = Tween::scale(object(), SaveSize, WaktuLamaAnimasi);
  finish(grow);
  // Sliding the panel itself: the preparation lifted it, so it comes back down to its place.
  if (AnimasiPosisi) {
    TweenHandle slide = Tween::moveLocal(object(), ownPosition_, WaktuLamaAnimasi);
    finish(slide);
  }
}

}  // namespace presentation
