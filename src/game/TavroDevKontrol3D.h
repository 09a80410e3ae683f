#pragma once
// The player: picks the chosen character from the roster, walks and runs its rigid body with
// the joystick relative to the camera, jumps, drives the third- and first-person camera rigs,
// attacks and uses skills, takes hazards and pickups, and dies.
//
// One class, implemented by concern: TavroDevKontrol3D.cpp (set-up, camera switch, health
// bar), ...Movement.cpp (the per-frame step, running, jumping, landing), ...Attack.cpp
// (buttons, projectiles, skills) and ...Health.cpp (hazards, pickups, knocks, death).
#include <vector>

#include "game/PlayerRecords.h"
#include "platform/core/Component.h"
#include "platform/math/Vec.h"

namespace hantu {
class Collider;
class DamageNumberSpawner;
class FollowCameraRig;
class Rigidbody;
class Slider;
class TouchField;
class VirtualJoystick;
class VolumeSensor;
}  // namespace hantu

namespace game {

using namespace hantu;

class TavroDevKontrol3D : public Component {
 public:
  static inline Ref<TavroDevKontrol3D> instance;
  static inline int IDKarakter = 0;

  std::vector<Karakter> _Karakter;
  CamSet TipeKamera = CamSet::Mode_TPS;
  std::vector<Ref<FollowCameraRig>> Kamera;  // 0 third person, 1 first person
  float MaxHP = 150;
  float PlayerSpeed = 0;
  float PlayerSpeedLari = 0;
  float DoubleScore = 1;
  float DoubleKoin = 1;
  float PlayerHP = 0;
  float PlayerJump = 0;
  Ref<SceneObject> Karakter3D;
  Ref<SkinnedMeshRenderer> Karakter3DMesh;
  Ref<Animator> anim;
  std::vector<UiSkill> _UiSkill;
  Ref<DamageNumberSpawner> TeksDamage;
  Ref<Slider> SliderDarah;
  Ref<VirtualJoystick> JoystickKiri;
  Ref<hantu::TouchField> TouchField;
  Ref<VolumeSensor> sensor;
  bool AnimasiCustom = false;
  bool LagiLari = false;
  bool Meninggol = false;
  bool HadapMusuh = false;
  bool BisaLoncat = false;
  Ref<SceneObject> Skill1;
  Ref<SceneObject> Skill2;
  Ref<SceneObject> Skill3;
  Ref<SceneObject> Skill4;
  Ref<SceneObject> Obj_Ludah;
  Ref<SceneObject> Obj_Tarik_Musuh;
  TransformRef T_Ludah;
  TransformRef T_Kentut;
  TransformRef T_Teriak;
  Vec2 ClampY;
  Vec2 ClampYFPS;
  float CameraAngle = 0;
  float CameraAngleY = 0;
  float CameraAngleYFPS = 0;
  Vec2 CameraSpeed;
  float CameraSpeedFPS = 0;
  std::vector<ListDMG> ListKenaDamage;
  std::vector<ListPickup> ListPickupKoin;
  std::vector<std::string> ListBisaLoncat;
  EventHook OnHitted;
  EventHook OnMeninggal;
  CustomEvent _event;
  std::vector<EventHook> Action;
  std::vector<EventHook> Action_Event;
  Ref<Rigidbody> rb;
  Ref<SceneObject> gg;
  TransformRef pos;
  // Declared for the designers' scenes; nothing reads them.
  Ref<FollowCameraRig> CameraCine;
  Vec3 Akhir;
  Ref<SceneObject> Obj_Kentut;
  Ref<SceneObject> Obj_Teriak;
  Ref<Collider> collider;

  // Set-up, camera and health bar.
  void onCreate() override;
  void start() override;
  void v_SetAwal();
  void v_SetKamera(int id);
  void btn_ToggleCamera();
  int v_GetKameraID() const { return static_cast<int>(TipeKamera); }
  void v_SetNgobrol(bool cek);
  void v_SaveLoadPosisi(bool save);
  void SetMaxDarah();
  void SetMaxDarahAja();
  void SetTextDarah();
  // Forwards to the scene's keyed camera events (TavroDevKustomKameraEvent.v_AktifKamera).
  void v_EventKamera(std::string key, float waktu);

  // Movement.
  void update() override;
  void Btn_Lari(bool Lari);
  void FungsiLari();
  void Btn_Loncat();
  void onCollisionEnter(const Collision& collision) override;
  void onCollisionStay(const Collision& collision) override;

  // Attacks and skills.
  void Btn_Attack(int id);
  void PlayAnim(std::string NamaAnim);
  void AksiAnimasi(int ID);
  SceneObject* CheckTarget();
  void RotasiKeMusuh();
  void LoncatKeMusuh();
  Vec3 TargetOffset(const SceneObject& target) const;
  void SetSensor(float angka);
  void HadapMusuhApaEnda(bool check);
  void SpawnPeluru(int IdSerangan);
  void SpawnAim(int IdSerangan);
  void SpawnObj(TransformRef _pos);
  void SpawnObj(SceneObject* obj);
  void FungsiSkill(int id);
  void FungsiStopSkill();

  // Health, hazards and pickups.
  void onTriggerEnter(Collider& other) override;
  void TambahDarah(int Darah);
  void Knocked();
  void KnockCustom(float Knock);
  void CheckDarah();

 private:
  Sequence showHide(int id, float delay);
  Sequence dying();
  void resetModelRotation();
  // The steps of the per-frame update.
  bool standsStill() const;
  Vec3 stickInput();
  void walk(Vec3 d);
  void playWalk();
  void animateFirstPerson();
  void animateThirdPerson(Quat heading);
  void turnCamera();
  bool isGround(const Collision& collision, float& upDot) const;
  SceneObject* projectileTemplate(int IdSerangan);
  void hurtBy(const ListDMG& rule, SceneObject& hazard);
  void collect(const ListPickup& rule, SceneObject& pickup);

  SequenceHandle showHideStep_;
};

}  // namespace game
