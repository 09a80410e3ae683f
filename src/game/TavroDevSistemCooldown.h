#pragma once
// Skill cooldowns: each skill button is not pressable while its slot cools and shows the
// seconds left.
#include <vector>

#include "platform/core/Component.h"

namespace game {

using namespace hantu;
class TombolSkill;

class TavroDevSistemCooldown : public Component {
 public:
  static inline Ref<TavroDevSistemCooldown> instance;

  std::vector<float> MaxSkillCooldown;
  std::vector<float> SkillCDSaatIni;
  std::vector<Ref<TombolSkill>> Skill;

  void onCreate() override;
  void update() override;
  void SetCDTombol(int id);
};

}  // namespace game
