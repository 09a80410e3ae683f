/*
 * Turns trigger contacts into damage and runs the boss's defeat. Contacts go to the damage rules,
 * which see this component as a DamageTarget whose health and timer are references to Darah and s,
 * so changes land here directly. checkDefeat leads to CheckDarah, which runs its steps once and,
 * through defeated_, makes acceptsHits refuse further hits. The sound, knockback and bar methods
 * serve both that interface and hooks wired in the scene.
 */
#include "boss/En_Dmg_Control.h"

#include "enemies/DataDmg.h"
#include "enemies/SistemSpawnArea.h"
#include "game/GameSystem.h"
#include "game/KumpulanSuara.h"
#include "game/TavroDevKontrol3D.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace game {

HANTU_COMPONENT(En_Dmg_Control) {
  t.field("Darah", &En_Dmg_Control::Darah);
  t.field("MaxHP", &En_Dmg_Control::MaxHP);
  t.field("DataScore", &En_Dmg_Control::DataScore);
  t.field("source", &En_Dmg_Control::source);
  t.field("rb", &En_Dmg_Control::rb);
  t.field("InfoDarah", &En_Dmg_Control::InfoDarah);
  t.field("SpawnerMati", &En_Dmg_Control::SpawnerMati);
  t.field("OffsetSpawn", &En_Dmg_Control::OffsetSpawn);
  t.field("SistemDamage", &En_Dmg_Control::SistemDamage);
  t.field("ListKenaDamage", &En_Dmg_Control::ListKenaDamage);
  t.field("SuaraAnimasi", &En_Dmg_Control::SuaraAnimasi);
  t.field("OnDarahHabis", &En_Dmg_Control::OnDarahHabis);
  t.field("OnTerkenaHit", &En_Dmg_Control::OnTerkenaHit);
  t.field("OnMati", &En_Dmg_Control::OnMati);
  t.field("OnKaget", &En_Dmg_Control::OnKaget);
  t.field("s", &En_Dmg_Control::s);

  t.entry("v_Reset", &En_Dmg_Control::v_Reset);
  t.entry("v_GetRandom", &En_Dmg_Control::v_GetRandom);
  t.entry("ClipSuara", &En_Dmg_Control::ClipSuara);
  t.entry("CustomKnocked", &En_Dmg_Control::CustomKnocked);
  t.entry("CustomKnockedLangsung", &En_Dmg_Control::CustomKnockedLangsung);
  t.entry("v_Suara", &En_Dmg_Control::v_Suara);
  t.entry("TerkenaHit", &En_Dmg_Control::TerkenaHit);
  t.entry("Hitted", &En_Dmg_Control::Hitted);
  t.entry("CheckDarah", &En_Dmg_Control::CheckDarah);
}

void En_Dmg_Control::start() { InfoDarah.RandomNama(*this); }

void En_Dmg_Control::onTriggerEnter(Collider& other) {
  // Held as a Ref so that the tag test below can check that the object still exists after the
  // damage rules have run.
  Ref<SceneObject> o(other.object());
  if (present(SistemDamage, "SistemDamage")) applyFixedRules(*this, *SistemDamage, *o);
  if (o && o->tag() == "Kaget") OnKaget.invoke();
}

void En_Dmg_Control::onTriggerStay(Collider& other) {
  if (present(SistemDamage, "SistemDamage")) applyOverTimeRules(*this, *SistemDamage, other.object());
}

float En_Dmg_Control::v_GetRandom() { return Random::global().range(20.0f, 50.0f); }

// The push is against the boss's own facing, wherever the hit came from; a negative value pushes
// it forward. As an impulse it is divided by mass: 100 on a mass of 50 changes the speed by 2.
void En_Dmg_Control::CustomKnocked(float KnockValue) {
  if (present(rb, "rb")) rb->addForce(-transform().forward() * KnockValue, ForceMode::Impulse);
}

std::shared_ptr<AudioClip> En_Dmg_Control::ClipSuara(int id) {
  const NamaSuara* group = element(SuaraAnimasi, id, "SuaraAnimasi");
  return group ? group->v_Random() : nullptr;
}

void En_Dmg_Control::v_Suara(std::string NamaSuara) {
  // Every group of that name plays, in order.
  for (const auto& group : SuaraAnimasi)
    if (group.SuaraNama == NamaSuara) KumpulanSuara::playOnce(group.v_Random());
}

// The guard covers only the cloned effect; the bar is refreshed even when the player or its
// template is missing.
void En_Dmg_Control::Hitted() {
  TavroDevKontrol3D* player = TavroDevKontrol3D::instance.get();
  if (present(player, "TavroDevKontrol3D.instance") && present(player->Obj_Tarik_Musuh, "TavroDevKontrol3D.Obj_Tarik_Musuh"))
    world().clone(*player->Obj_Tarik_Musuh, transform().position(), transform().rotation());
  InfoDarah.SetData(Darah, MaxHP, *this);
  InfoDarah.SetTimer(5, *this);
}

Vec3 En_Dmg_Control::TargetOffset(const Transform& target) const {
  const Vec3 from = target.position();
  const Vec3 toMe = transform().position() - from;
  const float d = toMe.length();
  if (d <= 0.5f) return transform().position();
  return from + toMe * (0.5f / d);
}

AudioSource* En_Dmg_Control::ownSoundSource() { return source.get(); }

void En_Dmg_Control::CheckDarah() {
  if (Darah > 0 || defeated_) return;
  // Set before any hook runs, so a hook that leads back here returns at the first test instead of
  // granting the score twice.
  defeated_ = true;
  object().setTag("Untagged");
  // Stopped before the hooks are raised, so a sequence that a defeat hook starts on this component
  // is not cut off here.
  stopAllSequences();
  OnDarahHabis.invoke();
  OnMati.invoke();
  if (SpawnerMati) world().clone(*SpawnerMati, transform().position() + OffsetSpawn, Quat::identity());
  KumpulanSuara::playOnce(ClipSuara(1));
  recountSpawnAreas();
  if (present(GameSystem::instance, "GameSystem.instance")) GameSystem::instance->Info_TambahScore(DataScore);
  // Removal comes last because the steps above still read this object's transform, sounds and
  // score.
  removeBoss();
}

void En_Dmg_Control::recountSpawnAreas() {
  // Areas are collected first: a recount may not change the list while it is walked.
  std::vector<Ref<SistemSpawnArea>> areas;
  for (SistemSpawnArea* area : world().findComponents<SistemSpawnArea>()) areas.emplace_back(area);
  // An area that an earlier recount destroyed tests false and is skipped.
  for (const Ref<SistemSpawnArea>& area : areas)
    if (area) area->CheckNull();
}

// Only the direct parent is destroyed, so this component must sit exactly one level below the
// boss's top object; nested deeper, it would leave the outer object behind.
void En_Dmg_Control::removeBoss() {
  if (Transform* parent = transform().parent()) {
    world().destroy(parent->object());
    return;
  }
  // A health component at the top of its tree is a set-up fault; the boss still goes.
  Log::designerError(describe() + ": has no parent boss object; removing its own object instead");
  world().destroy(object());
}

}  // namespace game
