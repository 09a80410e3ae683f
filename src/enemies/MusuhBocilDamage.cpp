// What hurts the kid and what ends it: damage by tag, knock-back and stun, the floating bar,
// the defeated state, and the final defeat that scores, asks the areas to recount and removes.
#include "enemies/DataDmg.h"
#include "enemies/MusuhBocil.h"
#include "enemies/SistemSpawnArea.h"
#include "game/GameSystem.h"
#include "game/TavroDevKontrol3D.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace game {

void MusuhBocil::onTriggerEnter(Collider& other) {
  Ref<SceneObject> o(other.object());
  if (SistemDamage) applyFixedRules(*this, *SistemDamage, *o);
  // A tick may have defeated the kid (Terkaget then does nothing) or removed the other.
  if (o && o->tag() == "Kaget") Terkaget();
}

void MusuhBocil::onTriggerStay(Collider& other) {
  if (SistemDamage) applyOverTimeRules(*this, *SistemDamage, other.object());
}

void MusuhBocil::CustomKnocked(float KnockValue) {
  if (!Pemberani || Attack) return;
  PanggilAnimasi(kAnimKnock);
  CustomKnockedLangsung(KnockValue);
}

void MusuhBocil::CustomKnockedLangsung(float KnockValue) {
  if (!present(rb, "rb")) return;
  if (drivesBody_ && rb->isKinematic) {
    // From standing: the walk's own speed is the agent's, not the body's.
    rb->isKinematic = false;
    rb->setVelocity({0, 0, 0});
  }
  if (drivesBody_) knockedBack_ = true;
  rb->addForce(-transform().forward() * KnockValue, ForceMode::Impulse);
}

void MusuhBocil::MegaKnock() {
  if (!Pemberani) return;
  Knocked = true;
  if (present(anim, "anim")) anim->play("Stunned");
}

void MusuhBocil::CheckDarah() {
  // Once defeated, a second call (a hook, an animation event) changes nothing: the defeat
  // hook is raised once.
  if (Darah > 0 || Meninggoy) return;
  Ngejar = false;
  Nyerang = false;
  Meninggoy = true;
  Attack = false;
  object().setTag("Untagged");
  stopAgent();
  stopAllSequences();
  PanggilSuara(kSuaraHabis);
  OnDarahHabis.invoke();
}

void MusuhBocil::Hitted() {
  TavroDevKontrol3D* player = TavroDevKontrol3D::instance.get();
  if (present(player, "TavroDevKontrol3D.instance") &&
      present(player->Obj_Tarik_Musuh, "TavroDevKontrol3D.Obj_Tarik_Musuh"))
    world().clone(*player->Obj_Tarik_Musuh, transform().position(), transform().rotation());
  if (Object.empty()) return;
  Object.front().SetData(Darah, MaxHP, *this);
  Object.front().SetTimer(5, *this);
}

void MusuhBocil::refreshBar() {
  if (Object.empty() || !Object.front().barShown()) return;
  Object.front().SetData(Darah, MaxHP, *this);
}

void MusuhBocil::Kalah() {
  stopAllSequences();
  // Areas are collected first: a recount may not change the list while it is walked.
  std::vector<Ref<SistemSpawnArea>> areas;
  for (SistemSpawnArea* area : world().findComponents<SistemSpawnArea>()) areas.emplace_back(area);
  for (const Ref<SistemSpawnArea>& area : areas)
    if (area) area->CheckNull();
  TavroDevKontrol3D* player = TavroDevKontrol3D::instance.get();
  const float kali = player ? player->DoubleScore : 1.0f;
  if (present(GameSystem::instance, "GameSystem.instance"))
    GameSystem::instance->Info_TambahScore(static_cast<int>(kali * static_cast<float>(DataScore)));
  Ref<MusuhBocil> self(this);
  OnMati.invoke();
  if (self) world().destroy(body());
}

}  // namespace game
