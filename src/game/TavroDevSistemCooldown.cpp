/*
 * Counts down one timer per skill slot and makes the matching button show it. SetCDTombol starts a
 * slot by copying its full length from MaxSkillCooldown into SkillCDSaatIni; update then takes the
 * frame time off and switches the button between its ready and cooling looks. The three vectors
 * are matched by index, so their order must agree.
 */
#include "game/TavroDevSistemCooldown.h"

#include "game/TombolSkill.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/math/Format.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

HANTU_COMPONENT(TavroDevSistemCooldown) {
  t.staticField("instance", &TavroDevSistemCooldown::instance);
  t.field("MaxSkillCooldown", &TavroDevSistemCooldown::MaxSkillCooldown);
  t.field("SkillCDSaatIni", &TavroDevSistemCooldown::SkillCDSaatIni);
  t.field("Skill", &TavroDevSistemCooldown::Skill);
  t.entry("SetCDTombol", &TavroDevSistemCooldown::SetCDTombol);
}

// Growing keeps counters that are already there, so a slot can begin part-way through its
// cooldown.
void TavroDevSistemCooldown::onCreate() {
  instance = this;
  // One counter per button from the start, so a slot can be set before the first frame.
  if (SkillCDSaatIni.size() < Skill.size()) SkillCDSaatIni.resize(Skill.size(), 0.0f);
}

// Leaves the button alone; the next update greys it.
void TavroDevSistemCooldown::SetCDTombol(int id) {
  float* left = element(SkillCDSaatIni, id, "SkillCDSaatIni");
  const float* length = element(MaxSkillCooldown, id, "MaxSkillCooldown");
  if (left && length) *left = *length;
}

void TavroDevSistemCooldown::update() {
  for (size_t i = 0; i < Skill.size(); ++i) {
    float* left = element(SkillCDSaatIni, static_cast<int>(i), "SkillCDSaatIni");
    TombolSkill* button = Skill[i].get();
    if (!left || !present(Skill[i], "Skill")) continue;
    // The test comes before the subtraction: with 0.01 left and a 0.016 frame, the button still
    // shows as cooling now and turns ready next frame.
    if (*left <= 0) {
      if (button->Teks) button->Teks->setEnabled(false);
      if (button->Tombol) button->Tombol->setInteractable(true);
      if (button->Gambar) button->Gambar->setColor(button->Warna[0]);
    } else {
      *left -= time().deltaTime;
      if (button->Tombol) button->Tombol->setInteractable(false);
      if (button->Teks) {
        button->Teks->setEnabled(true);
        button->Teks->setText(formatCooldown(*left));
      }
      if (button->Gambar) button->Gambar->setColor(button->Warna[1]);
    }
  }
}

}  // namespace game
