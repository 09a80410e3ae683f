#pragma once
// A child of the village: idles (chatting or seated) until something tagged "Kaget" comes
// close. A timid one then stares or runs off and vanishes; a brave one chases the player and
// attacks by its type (throwing, hitting, kicking, magic). A startled kid left alone for 15 s
// goes back where it started. It takes damage by tag through its rule asset (DamageRules),
// shows a floating bar, and on defeat grants score, asks the spawn areas to recount and goes.
//
// The scene wires the rest: sensors and trigger volumes call FungsiNgejar, SiapNyerang and
// CheckMusuhAktif; attack animations call SpawnPeluru or LoncatKeMusuh at their hit frame and
// ResetAttack at their end; OnTerkenaHit calls Hitted; the defeat animation ends in Kalah.
//
// One class, implemented by concern:
//   MusuhBocil.cpp          registration, set-up, the frame, animations and sounds
//   MusuhBocilSerang.cpp    startle, try-attack, chase, attack cadence, throw and leap
//   MusuhBocilLari.cpp      flee, return to start, stand down, chatter
//   MusuhBocilDamage.cpp    damage intake, knock-back, health bar, defeat and removal
#include <memory>
#include <string>
#include <vector>

#include "enemies/DamageRules.h"
#include "enemies/NamaObject.h"
#include "platform/core/Component.h"
#include "platform/core/EventHook.h"
#include "platform/core/Handle.h"
#include "platform/math/Vec.h"

namespace hantu {
class Animator;
class AudioClip;
class AudioSource;
class Collider;
class NavAgent;
class Rigidbody;
class VolumeSensor;
}  // namespace hantu

namespace game {

using namespace hantu;

class DataDmg;

class MusuhBocil : public Component, public DamageTarget {
 public:
  // Animation groups the kid plays itself (others are for hooks and animation events).
  static constexpr int kAnimDiam = 0;         // idle; return to start; standing down
  static constexpr int kAnimLari = 1;         // a timid kid flees
  static constexpr int kAnimKaget = 2;        // a timid kid stays, startled
  static constexpr int kAnimBerani = 4;       // a brave kid's first reaction
  static constexpr int kAnimKnock = 6;        // knocked back
  static constexpr int kAnimPukul = 7;        // attacks by type: Pemukul ...
  static constexpr int kAnimTendang = 8;      // Penendang
  static constexpr int kAnimLempar = 9;       // Pelempar
  static constexpr int kAnimIlmu = 10;        // IlmuMantap
  static constexpr int kAnimNgejar = 11;      // the chase begins
  // Sound groups.
  static constexpr int kSuaraIdle = 0;
  static constexpr int kSuaraLari = 1;
  static constexpr int kSuaraKaget = 2;
  static constexpr int kSuaraHabis = 3;
  static constexpr int kSuaraKelahi = 4;
  static constexpr int kSuaraHit = 5;
  // Seconds a startled kid may go unengaged before it is put back.
  static constexpr float kWaktuMenyerah = 15;

  struct NamaAnim {
    std::vector<std::string> Nama;  // animator states, one drawn per play
  };
  struct NamaSuara {
    std::vector<std::shared_ptr<AudioClip>> Nama;  // clips, one drawn per play
  };
  enum class data { Ngobrol = 0, Duduk = 1 };
  enum class DataTipe { Pelempar = 0, Pemukul = 1, Penendang = 2, IlmuMantap = 3 };

  // Fields, in the designers' order.
  std::vector<NamaAnim> NamaAnimasi;
  std::vector<NamaSuara> SuaraAnimasi;
  data AnimasiAwal = data::Ngobrol;
  bool Kaget = false;
  bool MelihatKarakter = false;  // faces the player every frame
  bool Meninggoy = false;        // defeated
  bool Knocked = false;          // stunned
  bool SelaluResetRotasi = false;
  bool AdaParent = false;  // the body (moved, put back, removed) is the parent object
  bool Pemberani = false;
  bool Ngejar = false;
  bool Nyerang = false;
  bool SedangLari = false;
  bool Attack = false;
  bool AktifNgejar = false;
  float JedaNyerang = 0;
  float CepatTembakan = 100;
  float TinggiTembakan = 0;
  Ref<SceneObject> TandaKaget;
  Vec3 SavePosisiAwal;
  Ref<VolumeSensor> sensor;
  DataTipe TipePemberani = DataTipe::Pelempar;
  std::vector<Ref<SceneObject>> ObjLempar;  // templates, by attack id
  std::vector<TransformRef> TmptLempar;     // launch points, by attack id
  float JarakLariJauh = 0;
  Ref<Animator> anim;
  Ref<SceneObject> Player;
  Ref<NavAgent> Nav;
  Ref<Rigidbody> rb;
  Ref<Collider> collider;
  Ref<AudioSource> source;
  int Darah = 0;
  int MaxHP = 0;
  int DataScore = 100;
  std::shared_ptr<DataDmg> SistemDamage;
  std::vector<std::string> ListKenaDamage;  // kept for the designers; the rules decide
  EventHook OnDarahHabis;
  EventHook OnTerkenaHit;
  EventHook OnMati;
  std::vector<EventHook> ActionAnimasi;
  std::vector<NamaObject> Object;  // the bar link; only the first entry is used
  float ss = 0;        // attack cadence
  float ss_Ngejar = 0;  // give-up timer
  std::shared_ptr<AudioClip> ClipIdle;
  std::shared_ptr<AudioClip> ClipKelahi;
  Vec3 SaveLari;
  float s = 0;  // over-time damage timer
  Ref<SceneObject> gg;  // the last thrown clone

  // Hooks.
  void onCreate() override;
  void start() override;
  void update() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerStay(Collider& other) override;

  // Behaviour (MusuhBocilSerang.cpp, MusuhBocilLari.cpp).
  void Terkaget();
  void PanggilAnimasi(int id);
  void PanggilSuara(int id);
  std::shared_ptr<AudioClip> ClipSuara(int id);
  void AksiAnimasi(int id);
  void FungsiLari();
  void FungsiNgejar(bool ok);
  void SiapNyerang(bool ok) { Nyerang = ok; }
  void CheckMusuhAktif(bool data) { AktifNgejar = data; }
  void ResetNyerang();
  void ResetAttack();
  void PauseNav();
  void ResetMusuhKembaliKeAwal();
  void SpawnPeluru(int IdSerangan);
  SceneObject* CheckTarget();
  // Half a unit short of the target on the way to the kid; the kid's own place without one.
  Vec3 TargetOffset(TransformRef target);
  void RotasiKeMusuh();
  void LoncatKeMusuh() { LoncatKeMusuhCustom(0.6f); }
  void LoncatKeMusuhCustom(float waktu);
  void Hilang();

  // Damage and defeat (MusuhBocilDamage.cpp).
  void CustomKnocked(float KnockValue);
  void CustomKnockedLangsung(float KnockValue);
  void MegaKnock();
  void CheckDarah();
  void TerkenaHit() { OnTerkenaHit.invoke(); }
  void Hitted();
  void Kalah();

  // The body: the parent when AdaParent is set (and there is one), else the kid's own object.
  SceneObject& body() const;

  // The damage walk's questions.
  Component& damageOwner() override { return *this; }
  bool acceptsHits() const override { return !Meninggoy; }
  int& health() override { return Darah; }
  float& overTimeTimer() override { return s; }
  void knock(float force) override { CustomKnocked(force); }
  void stun() override { MegaKnock(); }
  AudioSource* ownSoundSource() override;
  std::shared_ptr<AudioClip> hitSound() override { return ClipSuara(kSuaraHit); }
  void raiseHit() override { OnTerkenaHit.invoke(); }
  void checkDefeat() override { CheckDarah(); }

 private:
  // A body driven by its own agent walks kinematic, so a crowd of children costs the physics
  // step no contacts with the ground; a knock-back turns it dynamic until the push is spent.
  static constexpr float kKnockSpent = 0.05f;  // m/s of flat speed left when the push is over
  bool drivesBody_ = false;    // the kid switches its body's kinematic flag
  bool knockedBack_ = false;   // dynamic for a knock-back

  // Set-up.
  void findMarker();
  void findParts();
  void walkKinematic();
  template <class C>
  Ref<C> ownOrParents() const;

  // The frame.
  void facePlayer();
  void attackCadence();
  void giveUpTimer();
  void refreshBar();
  void settleKnock();

  // Shared steps.
  bool agentReady() const;  // active, enabled and on the mesh
  void stopAgent();
  void resumeAgent();
  void turnToPlayer();  // the 0.1 s out-back turn of a startle
  bool playerDead() const;
  Vec3 playerPosition() const;
  void standDown(bool resetVelocity);
  void showMarker(bool shown);

  // Sequences.
  Sequence CobaSerang();
  Sequence SuaraIdle();
  Sequence SuaraKelahi();
  Sequence larikan();

  void startIdleChatter();
};

}  // namespace game
