#pragma once
// At the start of the game scene, puts the equipped skills into the player's skill slots: the
// slot-1 object as it is listed, clones of the slot-2 and slot-3 templates at the player's
// anchors, hidden until the skill runs.
//
// InfoSkill1..3 (ours): the skills' records by number, one list per slot, the same as the skill
// shop's pages. With them a bought skill (any but skill 0, the character's own move) gives its
// name and picture to its slot's button, so the button says what the player bought.
#include <vector>

#include "platform/core/Arg.h"
#include "platform/core/Component.h"
#include "shop/SistemSkillShop.h"

namespace shop {

using namespace hantu;

class SetSkill : public Component {
 public:
  TransformRef Tempat_Sklill2;
  TransformRef Tempat_Sklill3;
  std::vector<Ref<SceneObject>> Temp_Skill1;
  std::vector<Ref<SceneObject>> Temp_Skill2;
  std::vector<Ref<SceneObject>> Temp_Skill3;
  std::vector<Ref<SceneObject>> Skill2;
  std::vector<Ref<SceneObject>> Skill3;
  std::vector<SistemSkillShop::SkinSetup> InfoSkill1;
  std::vector<SistemSkillShop::SkinSetup> InfoSkill2;
  std::vector<SistemSkillShop::SkinSetup> InfoSkill3;

  void start() override;
  void SetSkillDong();

 private:
  Sequence fill();
  // A clone of the stored entry of `templates` under `parent`, hidden; nullptr when there is none.
  SceneObject* cloneEquipped(const std::vector<Ref<SceneObject>>& templates, const char* key, const char* field,
                             Transform& parent);
  void nameButtons();
};

}  // namespace shop
