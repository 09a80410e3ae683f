// Attack scheduling with its cooldown, and the choice of an attack by range class and phase.
#include "boss/En_Musuh_Movement.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace game {

void En_Musuh_Movement::scheduleAttack() {
  // The cooldown counts only while nothing runs, and keeps its partial value across pauses.
  if (IsCDAttack) {
    s += time().deltaTime;
    if (s >= TimeAttack) {
      s = 0;
      IsCDAttack = false;
    }
    return;
  }
  stopAllSequences();
  v_Attack();
}

void En_Musuh_Movement::v_Attack() {
  const std::string key = rangeKey(stateRange);
  if ((key == "Near" && ATK_CanNear) || (key == "Med" && ATK_CanMed) || (key == "Far" && ATK_CanFar) ||
      (key == "VeryFar" && ATK_CanVeryFar))
    v_AttackAnim(key);
}

void En_Musuh_Movement::v_AttackAnim(std::string key) {
  const int phase = static_cast<int>(Phase);
  if (phase < 0 || static_cast<size_t>(phase) >= en_Attack.size()) return;
  // A raised hook may rewrite the lists; each step reads them afresh.
  for (size_t i = 0; phase < static_cast<int>(en_Attack.size()) && i < en_Attack[phase]._attacklist.size(); ++i)
    if (en_Attack[phase]._attacklist[i].AttackKey == key) en_Attack[phase]._attacklist[i].v_Attack();
}

void En_Musuh_Movement::_Attack::v_Attack() {
  std::optional<size_t> drawn = drawWeighted(_RandomAttack, Random::global());
  if (!drawn) return;
  // A copy: the hook may change the list it came from.
  EventHook hook = _RandomAttack[*drawn].item;
  hook.invoke();
}

void En_Musuh_Movement::v_CustomAttack(int IdAttack) {
  state = State::Custom;
  IsCDAttack = true;
  IsAttack = true;
  IsFacePlayer = false;
  switch (IdAttack) {
    case -3: startSequence(_v_Attack_Far()); break;
    case -2:
      IsFacePlayer = true;
      startSequence(_v_Attack_Med());
      break;
    case -1:
      IsFacePlayer = true;
      startSequence(_v_AttackMin1());
      break;
    case 0: startSequence(v_Attack0()); break;
    case 1: startSequence(v_Attack1()); break;
    case 2: startSequence(v_Attack2()); break;
    case 3: startSequence(v_Attack3()); break;
    case 4:
    case 5:
    case 41: startSequence(v_Attacks(IdAttack)); break;
    default: break;  // no such attack: left in Custom until v_Idling or v_Reset
  }
}

}  // namespace game
