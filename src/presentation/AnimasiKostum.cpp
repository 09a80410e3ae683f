/*
 * Starts one tween per enabling, aimed at the object's current pose plus Animasi_Value. onEnable
 * may first vary the duration, then startTween picks the kind of tween and its end value, and the
 * ease and loop style are set on the handle it returns.
 */
#include "presentation/AnimasiKostum.h"

#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/tween/Tween.h"

namespace presentation {

using Data = AnimasiKostum::Data;

HANTU_ENUM(AnimasiKostum::Data, ScaleX, ScaleY, ScaleXY, ScaleXZ, ScaleYZ, ScaleXYZ, PosY, PosX, RotX, RotY, RotZ);

HANTU_COMPONENT(AnimasiKostum) {
  t.field("RandomValue", &AnimasiKostum::RandomValue);
  t.field("Lama_Animasi", &AnimasiKostum::Lama_Animasi);
  t.field("Animasi_Value", &AnimasiKostum::Animasi_Value);
  t.field("PilihanEase", &AnimasiKostum::PilihanEase);
  t.field("PilihanLoop", &AnimasiKostum::PilihanLoop);
  t.field("PilihanAnimasi", &AnimasiKostum::PilihanAnimasi);
  t.field("ResetPos", &AnimasiKostum::ResetPos);
  t.field("RandomTime", &AnimasiKostum::RandomTime);
}

void AnimasiKostum::onEnable() {
  if (RandomValue) {
    // The drawn value replaces the field: the next enabling draws around this one.
    const float l = Lama_Animasi;
    // A duration of 3 is drawn from 2 to 4.
    Lama_Animasi = Random::global().range(l - l / 3, l + l / 3);
  }
  startTween().setEase(PilihanEase).setLoop(PilihanLoop);
  // Done after startTween, so the PosX and PosY end values are measured from where the object
  // stood before the reset.
  if (ResetPos) transform().setLocalPosition({0, 0, 0});
}

TweenHandle AnimasiKostum::startTween() {
  const float v = Animasi_Value;
  const float s = Lama_Animasi;
  // The end values are absolute and use the pose at this enabling: a scale of 1 with an amount of
  // 0.2 ends at 1.2, and starting again at 1.1 would aim for 1.3.
  const Vec3 k = transform().localScale();
  // Position is in world space, while the scale above is local.
  const Vec3 p = transform().position();
  const Vec3 r = transform().rotation().eulerAngles();
  switch (PilihanAnimasi) {
    case Data::ScaleX: return Tween::scaleX(object(), k.x + v, s);
    case Data::ScaleY: return Tween::scaleY(object(), k.y + v, s);
    case Data::ScaleXY: return Tween::scale(object(), Vec3{k.x + v, k.y + v, k.z}, s);
    // Named for x and z, but it grows all three axes, as the designers' scenes expect.
    case Data::ScaleXZ: return Tween::scale(object(), Vec3{k.x + v, k.y + v, k.z + v}, s);
    case Data::ScaleYZ: return Tween::scale(object(), Vec3{k.x, k.y + v, k.z + v}, s);
    case Data::ScaleXYZ: return Tween::scale(object(), Vec3{k.x + v, k.y + v, k.z + v}, s);
    case Data::PosY: return Tween::moveY(object(), p.y + v, s);
    case Data::PosX: return Tween::moveX(object(), p.x + v, s);
    case Data::RotX: return Tween::rotate(object(), Vec3{r.x + v, r.y, r.z}, s);
    case Data::RotY: return Tween::rotate(object(), Vec3{r.x, r.y + v, r.z}, s);
    case Data::RotZ: return Tween::rotate(object(), Vec3{r.x, r.y, r.z + v}, s);
  }
  // Reached only when the field holds a value outside the enum.
  return {};
}

}  // namespace presentation
