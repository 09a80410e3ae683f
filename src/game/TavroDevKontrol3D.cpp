/*
 * Sets the player up from the chosen roster entry, switches between the camera rigs and keeps the
 * health bar in step with PlayerHP. Start-up copies the entry's stats, model parts and skill data
 * into the controller's own fields, and the other methods read those fields rather than the
 * roster. Camera switches go through v_SetKamera, which also starts a delayed step that shows or
 * hides the model's mesh. Health changes reach the screen through SetTextDarah, so code that
 * alters PlayerHP has to call it afterwards.
 */
#include "game/TavroDevKontrol3D.h"

#include "game/DataPermanent.h"
#include "game/KumpulanSuara.h"
#include "game/TavroDevSistemCooldown.h"
#include "platform/anim/Animator.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/math/Format.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/DamageNumberSpawner.h"
#include "platform/render/FollowCameraRig.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/physics/VolumeSensor.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/TouchField.h"
#include "platform/ui/VirtualJoystick.h"

namespace game {

HANTU_COMPONENT(TavroDevKontrol3D) {
  t.staticField("instance", &TavroDevKontrol3D::instance);
  t.staticField("IDKarakter", &TavroDevKontrol3D::IDKarakter);
  t.field("_Karakter", &TavroDevKontrol3D::_Karakter);
  t.field("TipeKamera", &TavroDevKontrol3D::TipeKamera);
  t.field("Kamera", &TavroDevKontrol3D::Kamera);
  t.field("MaxHP", &TavroDevKontrol3D::MaxHP);
  t.field("PlayerSpeed", &TavroDevKontrol3D::PlayerSpeed);
  t.field("PlayerSpeedLari", &TavroDevKontrol3D::PlayerSpeedLari);
  t.field("DoubleScore", &TavroDevKontrol3D::DoubleScore);
  t.field("DoubleKoin", &TavroDevKontrol3D::DoubleKoin);
  t.field("PlayerHP", &TavroDevKontrol3D::PlayerHP);
  t.field("PlayerJump", &TavroDevKontrol3D::PlayerJump);
  t.field("Karakter3D", &TavroDevKontrol3D::Karakter3D);
  t.field("Karakter3DMesh", &TavroDevKontrol3D::Karakter3DMesh);
  t.field("anim", &TavroDevKontrol3D::anim);
  t.field("_UiSkill", &TavroDevKontrol3D::_UiSkill);
  t.field("TeksDamage", &TavroDevKontrol3D::TeksDamage);
  t.field("SliderDarah", &TavroDevKontrol3D::SliderDarah);
  t.field("JoystickKiri", &TavroDevKontrol3D::JoystickKiri);
  t.field("TouchField", &TavroDevKontrol3D::TouchField);
  t.field("sensor", &TavroDevKontrol3D::sensor);
  t.field("AnimasiCustom", &TavroDevKontrol3D::AnimasiCustom);
  t.field("LagiLari", &TavroDevKontrol3D::LagiLari);
  t.field("Meninggol", &TavroDevKontrol3D::Meninggol);
  t.field("HadapMusuh", &TavroDevKontrol3D::HadapMusuh);
  t.field("BisaLoncat", &TavroDevKontrol3D::BisaLoncat);
  t.field("Skill1", &TavroDevKontrol3D::Skill1);
  t.field("Skill2", &TavroDevKontrol3D::Skill2);
  t.field("Skill3", &TavroDevKontrol3D::Skill3);
  t.field("Skill4", &TavroDevKontrol3D::Skill4);
  t.field("Obj_Ludah", &TavroDevKontrol3D::Obj_Ludah);
  t.field("Obj_Tarik_Musuh", &TavroDevKontrol3D::Obj_Tarik_Musuh);
  t.field("T_Ludah", &TavroDevKontrol3D::T_Ludah);
  t.field("T_Kentut", &TavroDevKontrol3D::T_Kentut);
  t.field("T_Teriak", &TavroDevKontrol3D::T_Teriak);
  t.field("ClampY", &TavroDevKontrol3D::ClampY);
  t.field("ClampYFPS", &TavroDevKontrol3D::ClampYFPS);
  t.field("CameraAngle", &TavroDevKontrol3D::CameraAngle);
  t.field("CameraAngleY", &TavroDevKontrol3D::CameraAngleY);
  t.field("CameraAngleYFPS", &TavroDevKontrol3D::CameraAngleYFPS);
  t.field("CameraSpeed", &TavroDevKontrol3D::CameraSpeed);
  t.field("CameraSpeedFPS", &TavroDevKontrol3D::CameraSpeedFPS);
  t.field("ListKenaDamage", &TavroDevKontrol3D::ListKenaDamage);
  t.field("ListPickupKoin", &TavroDevKontrol3D::ListPickupKoin);
  t.field("ListBisaLoncat", &TavroDevKontrol3D::ListBisaLoncat);
  t.field("OnHitted", &TavroDevKontrol3D::OnHitted);
  t.field("OnMeninggal", &TavroDevKontrol3D::OnMeninggal);
  t.field("_event", &TavroDevKontrol3D::_event);
  t.field("Action", &TavroDevKontrol3D::Action);
  t.field("Action_Event", &TavroDevKontrol3D::Action_Event);
  t.field("rb", &TavroDevKontrol3D::rb);
  t.field("gg", &TavroDevKontrol3D::gg);
  t.field("pos", &TavroDevKontrol3D::pos);
  t.field("CameraCine", &TavroDevKontrol3D::CameraCine);
  t.field("Akhir", &TavroDevKontrol3D::Akhir);
  t.field("Obj_Kentut", &TavroDevKontrol3D::Obj_Kentut);
  t.field("Obj_Teriak", &TavroDevKontrol3D::Obj_Teriak);
  t.field("collider", &TavroDevKontrol3D::collider);

  t.entry("v_SetAwal", &TavroDevKontrol3D::v_SetAwal);
  t.entry("v_SetKamera", &TavroDevKontrol3D::v_SetKamera);
  t.entry("btn_ToggleCamera", &TavroDevKontrol3D::btn_ToggleCamera);
  t.entry("v_SetNgobrol", &TavroDevKontrol3D::v_SetNgobrol);
  t.entry("v_SaveLoadPosisi", &TavroDevKontrol3D::v_SaveLoadPosisi);
  t.entry("SetMaxDarah", &TavroDevKontrol3D::SetMaxDarah);
  t.entry("SetMaxDarahAja", &TavroDevKontrol3D::SetMaxDarahAja);
  t.entry("SetTextDarah", &TavroDevKontrol3D::SetTextDarah);
  t.entry("v_EventKamera", &TavroDevKontrol3D::v_EventKamera);
  t.entry("Btn_Lari", &TavroDevKontrol3D::Btn_Lari);
  t.entry("FungsiLari", &TavroDevKontrol3D::FungsiLari);
  t.entry("Btn_Loncat", &TavroDevKontrol3D::Btn_Loncat);
  t.entry("Btn_Attack", &TavroDevKontrol3D::Btn_Attack);
  t.entry("PlayAnim", &TavroDevKontrol3D::PlayAnim);
  t.entry("AksiAnimasi", &TavroDevKontrol3D::AksiAnimasi);
  t.entry("CheckTarget", &TavroDevKontrol3D::CheckTarget);
  t.entry("RotasiKeMusuh", &TavroDevKontrol3D::RotasiKeMusuh);
  t.entry("LoncatKeMusuh", &TavroDevKontrol3D::LoncatKeMusuh);
  t.entry("SetSensor", &TavroDevKontrol3D::SetSensor);
  t.entry("HadapMusuhApaEnda", &TavroDevKontrol3D::HadapMusuhApaEnda);
  t.entry("SpawnPeluru", &TavroDevKontrol3D::SpawnPeluru);
  t.entry("SpawnAim", &TavroDevKontrol3D::SpawnAim);
  // SpawnObj is overloaded, so the signature is spelled out to pick the member meant; both go
  // under the same name.
  t.entry<void, TavroDevKontrol3D, TransformRef>("SpawnObj", &TavroDevKontrol3D::SpawnObj);
  t.entry<void, TavroDevKontrol3D, SceneObject*>("SpawnObj", &TavroDevKontrol3D::SpawnObj);
  t.entry("FungsiSkill", &TavroDevKontrol3D::FungsiSkill);
  t.entry("FungsiStopSkill", &TavroDevKontrol3D::FungsiStopSkill);
  t.entry("TambahDarah", &TavroDevKontrol3D::TambahDarah);
  t.entry("Knocked", &TavroDevKontrol3D::Knocked);
  t.entry("KnockCustom", &TavroDevKontrol3D::KnockCustom);
  t.entry("CheckDarah", &TavroDevKontrol3D::CheckDarah);
}

// The instance is set here and not in start, so it is already there when start runs. A second
// player would take over the reference, and the frame rate target applies to the whole world.
void TavroDevKontrol3D::onCreate() {
  world().time().targetFrameRate = 60;
  instance = this;
}

// The order matters: v_SetAwal fills in MaxHP and Karakter3DMesh, which SetMaxDarah and the
// camera's show-or-hide step then use.
void TavroDevKontrol3D::start() {
  rb = object().getComponent<Rigidbody>();
  collider = object().getComponent<Collider>();
  v_SetAwal();
  v_SetKamera(0);
  SetMaxDarah();
}

void TavroDevKontrol3D::v_SetAwal() {
  // All models go off first, so a model left on in the scene cannot show beside the chosen one. If
  // IDKarakter has no entry, they stay off and the stats keep their previous values.
  for (Karakter& k : _Karakter)
    if (k.Object3D) k.Object3D->setActive(false);
  Karakter* chosen = element(_Karakter, IDKarakter, "_Karakter");
  if (!chosen) return;
  if (present(chosen->Object3D, "_Karakter.Object3D")) chosen->Object3D->setActive(true);

  MaxHP = static_cast<float>(chosen->StatKarakter.MaxHP);
  PlayerSpeed = chosen->StatKarakter.SPD;
  PlayerSpeedLari = chosen->StatKarakter.SPD_Lari;
  Karakter3DMesh = chosen->MeshKarakter;
  anim = chosen->AnimKarakter;
  T_Kentut = chosen->SpawnSkill.T_Kentut;
  T_Ludah = chosen->SpawnSkill.T_Ludah;
  T_Teriak = chosen->SpawnSkill.T_Teriak;

  TavroDevSistemCooldown* cooldown = TavroDevSistemCooldown::instance.get();
  // Button, skill and cooldown share one index: button 2 shows skill 2 and sets cooldown length 2.
  // A character with fewer skills than there are buttons leaves the remaining buttons and
  // cooldowns as they were.
  for (size_t i = 0; i < _UiSkill.size(); ++i) {
    const Karakter::SkillSet* k = element(chosen->SetSkill.Skill, static_cast<int>(i), "_Karakter.SetSkill.Skill");
    if (!k) continue;
    UiSkill& ui = _UiSkill[i];
    if (present(ui.TulisanSkill, "_UiSkill.TulisanSkill")) ui.TulisanSkill->setText(k->NamaSkill);
    if (present(ui.GambarSkill, "_UiSkill.GambarSkill")) ui.GambarSkill->picture = k->GambarSkill;
    // Checked for each button, so captions and pictures are still set in a scene without a
    // cooldown system.
    if (present(cooldown, "TavroDevSistemCooldown.instance"))
      if (float* length = element(cooldown->MaxSkillCooldown, static_cast<int>(i), "TavroDevSistemCooldown.MaxSkillCooldown"))
        *length = k->CDSkill;
  }
}

// The id serves both as the CamSet value and as the index into Kamera, so 0 is third person and 1
// is first person.
void TavroDevKontrol3D::v_SetKamera(int id) {
  TipeKamera = static_cast<CamSet>(id);
  // A hide still waiting from an earlier switch must not hide the mesh after switching back.
  stopSequence(showHideStep_);
  // The handle is kept so that the next switch can cancel this step while it is still waiting.
  showHideStep_ = startSequence(showHide(id, 0.5f));
  // Switching every rig off first leaves at most one on. An id without a rig therefore leaves none
  // on.
  for (auto& rig : Kamera)
    if (rig) rig->object().setActive(false);
  if (auto* rig = element(Kamera, id, "Kamera"); rig && present(*rig, "Kamera")) (*rig)->object().setActive(true);
}

// Going to first person, the mesh stays visible for the delay and is then hidden. Going back, the
// delay is ignored and the mesh returns on the next frame.
Sequence TavroDevKontrol3D::showHide(int id, float delay) {
  if (id != 0) {
    // Each switch to first person begins again from an angle of 0 instead of the one left from
    // last time.
    CameraAngleYFPS = 0;
    co_await wait(delay);
    // The mesh is looked up after the wait, not before, because v_SetAwal may have replaced it in
    // the meantime.
    if (present(Karakter3DMesh, "Karakter3DMesh")) Karakter3DMesh->setVisible(false);
  } else {
    co_await nextFrame();
    if (present(Karakter3DMesh, "Karakter3DMesh")) Karakter3DMesh->setVisible(true);
  }
}

// Each hook is raised after the switch, so its listeners already find the new mode in TipeKamera.
// Any mode other than third person switches back to third person.
void TavroDevKontrol3D::btn_ToggleCamera() {
  if (TipeKamera != CamSet::Mode_TPS) {
    v_SetKamera(0);
    _event.OnTPSMode.invoke();
  } else {
    v_SetKamera(1);
    _event.OnFPSMode.invoke();
  }
  if (KumpulanSuara::instance) KumpulanSuara::instance->PanggilSuara(0);
}

// Starting a conversation also sets the animator's Stop flag; ending one changes only the shared
// talking flag and leaves the animator alone.
void TavroDevKontrol3D::v_SetNgobrol(bool cek) {
  DataPermanent::IsLagiNgobrol = cek;
  if (cek && present(anim, "anim")) anim->setBool("Stop", true);
}

void TavroDevKontrol3D::v_SaveLoadPosisi(bool) {
  // The player's position is never saved.
}

// Fills health up to the maximum. PlayerHP has to be set before SetTextDarah, which writes it to
// both the bar and the label.
void TavroDevKontrol3D::SetMaxDarah() {
  if (present(SliderDarah, "SliderDarah")) {
    SliderDarah->setMaxValue(MaxHP);
    SliderDarah->setValue(MaxHP);
  }
  PlayerHP = MaxHP;
  SetTextDarah();
}

// Adopts a new maximum without healing. With PlayerHP at 80 and MaxHP now 150, the bar is first
// set to 150, then SetTextDarah brings it back to 80 and the label reads 80 of 150.
void TavroDevKontrol3D::SetMaxDarahAja() {
  if (present(SliderDarah, "SliderDarah")) {
    SliderDarah->setMaxValue(MaxHP);
    SliderDarah->setValue(MaxHP);
  }
  SetTextDarah();
}

// Only displays: PlayerHP itself is not changed or clamped here. Without a slider there is no
// label either, since the label is searched for below the slider.
void TavroDevKontrol3D::SetTextDarah() {
  if (!present(SliderDarah, "SliderDarah")) return;
  SliderDarah->setValue(PlayerHP);
  if (Text* label = SliderDarah->object().getComponentInChildren<Text>(true))
    label->setText(formatReal(PlayerHP) + " / " + formatReal(MaxHP) + " HP");
  else
    reportDesignerError("SliderDarah", "has no text label below it");
}

// Lines the model up with its parent again. Only the model's local rotation changes, so the
// heading of the player's own body is kept.
void TavroDevKontrol3D::resetModelRotation() {
  if (present(Karakter3D, "Karakter3D")) Karakter3D->transform().setLocalRotation(Quat::identity());
}

}  // namespace game
