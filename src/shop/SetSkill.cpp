#include "shop/SetSkill.h"

#include "game/TavroDevKontrol3D.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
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
  t.entry("SetSkillDong", &SetSkill::SetSkillDong);
}

void SetSkill::start() {
  if (world().sceneName() != "Game") return;
  Skill2.clear();
  Skill3.clear();
  startSequence(fill());
}

Sequence SetSkill::fill() {
  co_await wait(0.1f);
  game::TavroDevKontrol3D* player = game::TavroDevKontrol3D::instance.get();
  if (!present(game::TavroDevKontrol3D::instance, "TavroDevKontrol3D.instance")) co_return;
  Tempat_Sklill2 = player->T_Kentut;
  Tempat_Sklill3 = player->T_Teriak;
  if (present(Tempat_Sklill2, "Tempat_Sklill2")) {
    if (SceneObject* skill = cloneEquipped(Temp_Skill2, "skill2", "Temp_Skill2", *Tempat_Sklill2)) {
      skill->transform().setLocalRotation(Quat::euler(180, 0, 0));
      skill->transform().setLocalScale(Vec3{1, 1, 1} * 0.06011675f);
      Skill2.emplace_back(skill);
    }
  }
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
  if (!Skill2.empty()) player.Skill2 = Skill2[0];
  if (!Skill3.empty()) player.Skill3 = Skill3[0];
}

}  // namespace shop
