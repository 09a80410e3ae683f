/*
 * Equips the player in the Game scene with the skills stored under skill1, skill2 and skill3.
 * After a short wait, fill takes the player's two anchors and clones the stored templates for
 * slots 2 and 3 onto them. SetSkillDong then hands all three skills to the player and labels the
 * buttons. Slots 2 and 3 are set only from the clones, so fill has to come first.
 */
#include "shop/SetSkill.h"

#include "game/TavroDevKontrol3D.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/store/Progress.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Texture.h"
#include "shop/Toko.h"

namespace shop {

HANTU_COMPONENT(SetSkill) {
  t.field("Tempat_Sklill2", &SetSkill::Tempat_Sklill2);
  t.field("Tempat_Sklill3", &SetSkill::Tempat_Sklill3);
  t.field("Temp_Skill1", &SetSkill::Temp_Skill1);
  t.field("Temp_Skill2", &SetSkill::Temp_Skill2);
  t.field("Temp_Skill3", &SetSkill::Temp_Skill3);
  t.field("Skill2", &SetSkill::Skill2);
  t.field("Skill3", &SetSkill::Skill3);
  t.field("InfoSkill1", &SetSkill::InfoSkill1);
  t.field("InfoSkill2", &SetSkill::InfoSkill2);
  t.field("InfoSkill3", &SetSkill::InfoSkill3);
  t.entry("SetSkillDong", &SetSkill::SetSkillDong);
}

void SetSkill::start() {
  if (world().sceneName() != "Game") return;
  // SetSkillDong reads only entry 0, so entries left over from the scene data would be taken in
  // place of the clones.
  Skill2.clear();
  Skill3.clear();
  startSequence(fill());
}

Sequence SetSkill::fill() {
  // The player is looked up only after this wait, which gives its instance and anchors 0.1 seconds
  // to be set.
  co_await wait(0.1f);
  game::TavroDevKontrol3D* player = game::TavroDevKontrol3D::instance.get();
  // The pointer above may be null; it is not used until this test has passed.
  if (!present(game::TavroDevKontrol3D::instance, "TavroDevKontrol3D.instance")) co_return;
  Tempat_Sklill2 = player->T_Kentut;
  Tempat_Sklill3 = player->T_Teriak;
  if (present(Tempat_Sklill2, "Tempat_Sklill2")) {
    if (SceneObject* skill = cloneEquipped(Temp_Skill2, "skill2", "Temp_Skill2", *Tempat_Sklill2)) {
      // The clone is a child of the anchor, so these values are relative to it and replace the
      // template's own. The position stays as cloned, unlike slot 3 below.
      skill->transform().setLocalRotation(Quat::euler(180, 0, 0));
      skill->transform().setLocalScale(Vec3{1, 1, 1} * 0.06011675f);
      Skill2.emplace_back(skill);
    }
  }
  // Does not depend on slot 2: a missing anchor or template there still lets this slot be filled.
  if (present(Tempat_Sklill3, "Tempat_Sklill3")) {
    if (SceneObject* skill = cloneEquipped(Temp_Skill3, "skill3", "Temp_Skill3", *Tempat_Sklill3)) {
      skill->transform().setLocalPosition({0.0006f, 0.009f, 0.0061f});
      skill->transform().setLocalRotation(Quat::euler(-16.574f, -180, 0));
      skill->transform().setLocalScale(Vec3{1, 1, 1} * 0.06011676f);
      Skill3.emplace_back(skill);
    }
  }
  SetSkillDong();
}

SceneObject* SetSkill::cloneEquipped(const std::vector<Ref<SceneObject>>& templates, const char* key,
                                     const char* field, Transform& parent) {
  int id = storedItem(*this, key, static_cast<int>(templates.size()));
  const Ref<SceneObject>* templ = element(templates, id, field);
  // Two cases give nullptr: no entry at the stored number, or an entry that refers to no object.
  if (!templ || !present(*templ, field)) return nullptr;
  SceneObject& skill = world().clone(**templ, &parent);
  skill.setActive(false);
  return &skill;
}

void SetSkill::SetSkillDong() {
  if (!present(game::TavroDevKontrol3D::instance, "TavroDevKontrol3D.instance")) return;
  game::TavroDevKontrol3D& player = *game::TavroDevKontrol3D::instance;
  int id = storedItem(*this, "skill1", static_cast<int>(Temp_Skill1.size()));
  if (const Ref<SceneObject>* skill = element(Temp_Skill1, id, "Temp_Skill1")) player.Skill1 = *skill;
  // An empty list means no clone was made, and the player keeps what this slot already holds.
  if (!Skill2.empty()) player.Skill2 = Skill2[0];
  if (!Skill3.empty()) player.Skill3 = Skill3[0];
  nameButtons();
}

void SetSkill::nameButtons() {
  game::TavroDevKontrol3D& player = *game::TavroDevKontrol3D::instance;
  // Lists and keys are in slot order, matching the player's _UiSkill entries 0 to 2.
  const std::vector<SistemSkillShop::SkinSetup>* lists[] = {&InfoSkill1, &InfoSkill2, &InfoSkill3};
  const char* keys[] = {"skill1", "skill2", "skill3"};
  for (int slot = 0; slot < 3; ++slot) {
    // A number outside the list was reported when the skill was taken; skill 0 keeps the
    // character's own caption.
    const int id = Progress::getInt(keys[slot]);
    // With 4 records, ids 1 to 3 pass while 0 and 4 are skipped; an empty list skips them all.
    if (id <= 0 || id >= static_cast<int>(lists[slot]->size())) continue;
    game::UiSkill* ui = element(player._UiSkill, slot, "TavroDevKontrol3D._UiSkill");
    if (!ui) continue;
    const SistemSkillShop::SkinSetup& skill = (*lists[slot])[static_cast<size_t>(id)];
    if (Text* caption = ui->TulisanSkill.get()) caption->setText(skill.NamaSkin);
    if (Image* picture = ui->GambarSkill.get()) picture->picture = skill.GambarSkin;
  }
}

}  // namespace shop
