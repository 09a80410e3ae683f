#pragma once
// At the start of the game scene, puts the equipped skills into the player's skill slots: the
// slot-1 object as it is listed, clones of the slot-2 and slot-3 templates at the player's
// anchors, hidden until the skill runs.
#include <vector>

#include "platform/core/Arg.h"
#include "platform/core/Component.h"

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

  void start() override;
  void SetSkillDong();

 private:
  Sequence fill();
  // A clone of the stored entry of `templates` under `parent`, hidden; nullptr when there is none.
  SceneObject* cloneEquipped(const std::vector<Ref<SceneObject>>& templates, const char* key, const char* field,
                             Transform& parent);
};

}  // namespace shop
