#pragma once
// The boss's health, on a child of the boss that carries its trigger volume: takes damage by
// tag through the damage rules, is knocked back (never stunned), shows the floating bar, plays
// the boss's named sounds and, when health runs out, grants its score unscaled, leaves its
// defeat effect and removes the whole boss. Movement and attacks are the behaviour's
// (En_Musuh_Movement); the two meet through hooks wired in the scene.
#include <memory>
#include <string>
#include <vector>

#include "enemies/DamageRules.h"
#include "enemies/NamaObject.h"
#include "platform/core/Component.h"
#include "platform/core/EventHook.h"
#include "platform/math/Vec.h"

namespace hantu {
class AudioClip;
class AudioSource;
class Rigidbody;
}  // namespace hantu

namespace game {

using namespace hantu;

class DataDmg;

class En_Dmg_Control : public Component, public DamageTarget {
 public:
  int Darah = 0;
  int MaxHP = 0;
  int DataScore = 100;  // granted at defeat, without the player's multiplier
  Ref<AudioSource> source;
  Ref<Rigidbody> rb;
  NamaObject InfoDarah;
  Ref<SceneObject> SpawnerMati;  // template cloned at defeat
  Vec3 OffsetSpawn;
  std::shared_ptr<DataDmg> SistemDamage;
  std::vector<std::string> ListKenaDamage;  // kept for the designers; the damage walk uses the rules
  std::vector<NamaSuara> SuaraAnimasi;      // 0 hit sounds, 1 defeat sounds, any by name
  EventHook OnDarahHabis;
  EventHook OnTerkenaHit;
  EventHook OnMati;
  EventHook OnKaget;
  float s = 0;  // over-time damage timer

  void start() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerStay(Collider& other) override;

  void v_Reset() { Darah = MaxHP; }
  float v_GetRandom();
  void CustomKnocked(float KnockValue);
  void CustomKnockedLangsung(float KnockValue) { CustomKnocked(KnockValue); }
  std::shared_ptr<AudioClip> ClipSuara(int id);
  void v_Suara(std::string NamaSuara);
  void TerkenaHit() { OnTerkenaHit.invoke(); }
  void Hitted();
  Vec3 TargetOffset(const Transform& target) const;
  void CheckDarah();

  // The damage walk's questions.
  Component& damageOwner() override { return *this; }
  bool acceptsHits() const override { return !defeated_; }
  int& health() override { return Darah; }
  float& overTimeTimer() override { return s; }
  void knock(float force) override { CustomKnocked(force); }
  void stun() override {}
  AudioSource* ownSoundSource() override;
  std::shared_ptr<AudioClip> hitSound() override { return ClipSuara(0); }
  void raiseHit() override { OnTerkenaHit.invoke(); }
  void checkDefeat() override { CheckDarah(); }

 private:
  void recountSpawnAreas();
  void removeBoss();

  bool defeated_ = false;  // the defeat steps ran; later ticks are ignored
};

}  // namespace game
