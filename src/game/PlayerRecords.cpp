/*
 * Binds the text names used in designer data to the members of the player controller's records and
 * to the two camera modes. Nothing here computes anything. The small nested records are declared
 * before Karakter, whose fields hold them, so the order runs from the parts to the whole.
 */
#include "game/PlayerRecords.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Registry.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Texture.h"

namespace game {

// The numeric values double as positions in the controller's Kamera list, so both orders must stay
// in step.
HANTU_ENUM(CamSet, Mode_TPS, Mode_FPS);

HANTU_RECORD_NAMED(Karakter::Stats, KarakterStats, "Karakter.Stats") {
  t.field("MaxHP", &Karakter::Stats::MaxHP);
  t.field("SPD", &Karakter::Stats::SPD);
  t.field("SPD_Lari", &Karakter::Stats::SPD_Lari);
}

HANTU_RECORD_NAMED(Karakter::TmpatSpawn, KarakterTmpatSpawn, "Karakter.TmpatSpawn") {
  t.field("T_Ludah", &Karakter::TmpatSpawn::T_Ludah);
  t.field("T_Kentut", &Karakter::TmpatSpawn::T_Kentut);
  t.field("T_Teriak", &Karakter::TmpatSpawn::T_Teriak);
}

// CDSkill is copied by v_SetAwal into the cooldown length with the same index as the skill.
HANTU_RECORD_NAMED(Karakter::SkillSet, KarakterSkillSet, "Karakter.SkillSet") {
  t.field("NamaSkill", &Karakter::SkillSet::NamaSkill);
  t.field("GambarSkill", &Karakter::SkillSet::GambarSkill);
  t.field("CDSkill", &Karakter::SkillSet::CDSkill);
}

// Adds one level around the list, so a skill is reached as SetSkill.Skill[i].
HANTU_RECORD_NAMED(Karakter::_SkillSet, Karakter_SkillSet, "Karakter._SkillSet") {
  t.field("Skill", &Karakter::_SkillSet::Skill);
}

HANTU_RECORD(Karakter) {
  t.field("NamaKarakter", &Karakter::NamaKarakter);
  t.field("Object3D", &Karakter::Object3D);
  t.field("MeshKarakter", &Karakter::MeshKarakter);
  t.field("AnimKarakter", &Karakter::AnimKarakter);
  t.field("StatKarakter", &Karakter::StatKarakter);
  t.field("SpawnSkill", &Karakter::SpawnSkill);
  t.field("SetSkill", &Karakter::SetSkill);
}

HANTU_RECORD(UiSkill) {
  t.field("TulisanSkill", &UiSkill::TulisanSkill);
  t.field("GambarSkill", &UiSkill::GambarSkill);
}

// Raised by btn_ToggleCamera only; a direct v_SetKamera call raises neither.
HANTU_RECORD(CustomEvent) {
  t.field("OnTPSMode", &CustomEvent::OnTPSMode);
  t.field("OnFPSMode", &CustomEvent::OnFPSMode);
}

HANTU_RECORD(ListDMG) {
  t.field("Nama", &ListDMG::Nama);
  t.field("AutoHancur", &ListDMG::AutoHancur);
  t.field("AutoHide", &ListDMG::AutoHide);
  t.field("Knock", &ListDMG::Knock);
  t.field("DMGCustom", &ListDMG::DMGCustom);
  t.field("Clip", &ListDMG::Clip);
  t.field("Aksi", &ListDMG::Aksi);
}

// Koin and Score are multiplied by the player's bonus factors and then truncated, while Darah is
// added unscaled and only when positive.
HANTU_RECORD(ListPickup) {
  t.field("Nama", &ListPickup::Nama);
  t.field("AdaParent", &ListPickup::AdaParent);
  t.field("Score", &ListPickup::Score);
  t.field("Koin", &ListPickup::Koin);
  t.field("Darah", &ListPickup::Darah);
  t.field("Clip", &ListPickup::Clip);
  t.field("Aksi", &ListPickup::Aksi);
}

}  // namespace game
