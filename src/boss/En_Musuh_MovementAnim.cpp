// The animation key table: a key resolves to one of its entry's state names and raises the
// entry's hook, for every entry with that key.
#include "boss/En_Musuh_Movement.h"
#include "platform/anim/Animator.h"
#include "platform/core/Random.h"

namespace game {

std::string En_Musuh_Movement::_anim::RandAnim() const {
  if (AnimName.empty()) return "";
  return AnimName[static_cast<size_t>(Random::global().range(0, static_cast<int>(AnimName.size())))];
}

std::string En_Musuh_Movement::v_AnimSet(const std::string& AnimKey) {
  std::string name;
  std::vector<_anim>& table = AnimationName.AnimName;
  // The hook may rewrite the table; indices are checked against it afresh.
  for (size_t i = 0; i < table.size(); ++i) {
    if (table[i].AnimKey != AnimKey) continue;
    if (table[i].AnimName.empty())
      reportDesignerError("AnimationName.AnimName[" + std::to_string(i) + "].AnimName",
                          "is empty (key '" + AnimKey + "'), so it names no state");
    name = table[i].RandAnim();
    table[i].Action.invoke();
  }
  return name;
}

void En_Musuh_Movement::v_SetAnim(std::string AnimKey) { crossFade(v_AnimSet(AnimKey)); }

float En_Musuh_Movement::v_GetAnimTimeLength() const {
  if (!Anim) return 1;
  std::optional<float> length = Anim->currentClipLength();
  return length ? *length + 0.03f : 1.0f;
}

}  // namespace game
