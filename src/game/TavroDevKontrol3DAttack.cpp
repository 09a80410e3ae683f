// The player's attack and skill buttons, aiming, leaping to a target, projectiles and skill
// effects.
#include "game/TavroDevKontrol3D.h"
#include "game/TavroDevSistemCooldown.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/physics/VolumeSensor.h"
#include "platform/tween/Tween.h"

namespace game {
namespace {
constexpr float kProjectilePush = 500.0f;
constexpr float kProjectileLife = 5.0f;
constexpr float kAimSeconds = 0.2f;
constexpr float kHomingSeconds = 1.0f;
constexpr float kHomingRise = 0.5f;
constexpr float kLeapSeconds = 0.5f;
constexpr float kLeapShortOf = 0.9f;
// Position in Action of the running attack. Entry 0 is the standing attack, and a skill button
// uses the entry equal to its id.
constexpr int kRunningAttack = 4;

// The force is applied once, along the direction the projectile faces at the time of the call. A
// projectile without a rigid body is not pushed.
void push(SceneObject& projectile) {
  if (auto* body = projectile.getComponent<Rigidbody>())
    body->addForce(projectile.transform().forward() * kProjectilePush, ForceMode::Force);
}

void playEffect(SceneObject& effect, bool on) {
  if (auto* particles = effect.getComponentInChildren<ParticleSystem>(true)) {
    if (on)
      particles->play();
    else
      particles->stop();
  }
}
}  // namespace

void TavroDevKontrol3D::Btn_Attack(int id) {
  if (Meninggol) return;
  if (id != 0) {
    // A skill during a special animation does nothing, and starts no cooldown.
    if (AnimasiCustom) return;
    if (EventHook* action = element(Action, id, "Action")) action->invoke();
    // Skill ids start at 1 and cooldown slots at 0, so skill 3 starts slot 2.
    if (present(TavroDevSistemCooldown::instance, "TavroDevSistemCooldown.instance"))
      TavroDevSistemCooldown::instance->SetCDTombol(id - 1);
    resetModelRotation();
  } else if (LagiLari) {
    // The running attack fires even during another special animation.
    if (EventHook* action = element(Action, kRunningAttack, "Action")) action->invoke();
    // The running attack ends the run, so the next press is a standing attack unless running has
    // been switched on again.
    LagiLari = false;
    resetModelRotation();
  } else {
    if (AnimasiCustom) return;
    if (EventHook* action = element(Action, 0, "Action")) action->invoke();
  }
}

// Raises the flag that blocks standing attacks and skills. It is not cleared here: the model's
// CustomAnimasi event does that, so an animation started this way needs such an event.
void TavroDevKontrol3D::PlayAnim(std::string NamaAnim) {
  AnimasiCustom = true;
  if (present(anim, "anim")) anim->play(NamaAnim);
}

void TavroDevKontrol3D::AksiAnimasi(int ID) {
  if (EventHook* action = element(Action_Event, ID, "Action_Event")) action->invoke();
}

// Pulses the sensor before each query so that the answer reflects the present surroundings.
// Returns null when there is no sensor or no target, and callers must check for it.
SceneObject* TavroDevKontrol3D::CheckTarget() {
  if (!present(sensor, "sensor")) return nullptr;
  sensor->pulse();
  return sensor->nearest();
}

void TavroDevKontrol3D::RotasiKeMusuh() {
  SceneObject* target = CheckTarget();
  if (!target) return;
  transform().lookAt(target->transform().position());
  // Looking at a higher or lower target tilts the body, so only the turn about the vertical axis
  // is kept.
  transform().setRotation(Quat::euler(0, transform().eulerAngles().y, 0));
}

void TavroDevKontrol3D::LoncatKeMusuh() {
  if (SceneObject* target = CheckTarget()) Tween::move(object(), TargetOffset(*target), kLeapSeconds);
}

// The landing point lies 0.9 short of the target on the straight line to it: from 0 to a target at
// 5, the result is 4.1. Anyone already closer stays put, which also keeps a zero distance away
// from normalized().
Vec3 TavroDevKontrol3D::TargetOffset(const SceneObject& target) const {
  Vec3 self = transform().position();
  Vec3 there = target.transform().position();
  if (distance(self, there) < kLeapShortOf) return self;
  return there + (self - there).normalized() * kLeapShortOf;
}

void TavroDevKontrol3D::SetSensor(float angka) {
  if (present(sensor, "sensor")) sensor->setRange(angka);
}

void TavroDevKontrol3D::HadapMusuhApaEnda(bool check) { HadapMusuh = check; }

SceneObject* TavroDevKontrol3D::projectileTemplate(int IdSerangan) {
  if (IdSerangan == 0) return present(Skill1, "Skill1") ? Skill1.get() : nullptr;
  if (IdSerangan == 1 || IdSerangan == 2) return present(Obj_Ludah, "Obj_Ludah") ? Obj_Ludah.get() : nullptr;
  // Only 0, 1 and 2 have projectiles; anything else fires nothing and leaves the last shot alone.
  Log::designerError(describe() + ": attack id " + std::to_string(IdSerangan) +
                     " has no projectile (0 is the slot-1 skill, 1 and 2 the basic shot); nothing was fired");
  return nullptr;
}

void TavroDevKontrol3D::SpawnPeluru(int IdSerangan) {
  SceneObject* templ = projectileTemplate(IdSerangan);
  if (!templ || !present(T_Ludah, "T_Ludah")) return;
  SceneObject& shot = world().clone(*templ, T_Ludah->position(), transform().rotation());
  gg = shot;
  if (SceneObject* target = CheckTarget()) Tween::lookAt(shot, target->transform().position(), kAimSeconds);
  push(shot);
  world().destroy(shot, kProjectileLife);
}

// Unlike SpawnPeluru, a shot with a target is carried there by a one-second move and gets no push;
// the push is used only when there is no target.
void TavroDevKontrol3D::SpawnAim(int IdSerangan) {
  SceneObject* templ = projectileTemplate(IdSerangan);
  if (!templ || !present(T_Ludah, "T_Ludah")) return;
  SceneObject& shot = world().clone(*templ, T_Ludah->position(), transform().rotation());
  gg = shot;
  // The Skill1 copy is switched on explicitly, so its template can stay inactive in the scene.
  if (IdSerangan == 0) shot.setActive(true);
  if (SceneObject* target = CheckTarget()) {
    // Flies to where the target stood when fired, a little above its base.
    Vec3 at = target->transform().position();
    Tween::lookAt(shot, at, kAimSeconds);
    Tween::move(shot, at + Vec3{0, kHomingRise, 0}, kHomingSeconds);
  } else {
    push(shot);
  }
  world().destroy(shot, kProjectileLife);
}

// Call this before the other SpawnObj: it stores the place where that one puts its copy. The place
// is kept for later spawns too.
void TavroDevKontrol3D::SpawnObj(TransformRef _pos) { pos = _pos; }

void TavroDevKontrol3D::SpawnObj(SceneObject* obj) {
  if (!obj) {
    reportDesignerError("SpawnObj", "was given no object to clone");
    return;
  }
  if (!present(pos, "pos")) return;
  // The position comes from the stored place but the rotation from the template. The copy gets no
  // lifetime here, unlike the projectiles.
  SceneObject& copy = world().clone(*obj, pos->position(), obj->transform().rotation());
  gg = copy;
  copy.setActive(true);
}

void TavroDevKontrol3D::FungsiSkill(int id) {
  if (id == 0) {
    SpawnAim(0);
    return;
  }
  // Ids 1, 2 and 3 select Skill2, Skill3 and Skill4; any other id does nothing.
  Ref<SceneObject>* effect = id == 1 ? &Skill2 : id == 2 ? &Skill3 : id == 3 ? &Skill4 : nullptr;
  if (!effect || !present(*effect, id == 1 ? "Skill2" : id == 2 ? "Skill3" : "Skill4")) return;
  (*effect)->setActive(true);
  // Played after activation, because particles on an inactive object do not run.
  playEffect(**effect, true);
}

void TavroDevKontrol3D::FungsiStopSkill() {
  // Skill1 is left out because it is a template for projectiles, not an effect that is switched on
  // in place.
  for (Ref<SceneObject>* effect : {&Skill2, &Skill3, &Skill4}) {
    if (!*effect) continue;
    (*effect)->setActive(false);
    playEffect(**effect, false);
  }
}

}  // namespace game
