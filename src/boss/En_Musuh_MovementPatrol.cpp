// Patrol around home, the first activation, and the reset that sends the boss home.
#include "boss/En_Musuh_Movement.h"
#include "boss/En_Dmg_Control.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/tween/Tween.h"

namespace game {

Sequence En_Musuh_Movement::SistemPatrol() {
  Log::developer("Patrol ");
  IsPatrol = true;
  state = State::Idle;
  setAgentSpeed(0);
  crossFade(v_AnimSet("Idle"));
  co_await wait(0.01f);
  co_await wait(Random::global().range(1.0f, 2.0f));
  Random& random = Random::global();
  const float x = random.range(-Pos_Distance_Area.x, Pos_Distance_Area.x);
  const float z = random.range(-Pos_Distance_Area.z, Pos_Distance_Area.z);
  Pos_Target_Point = {Pos_Save.x + x, Pos_Save.y, Pos_Save.z + z};
  state = State::Patrol;
  setAgentSpeed(En_spd_move);
  crossFade(v_AnimSet("Walk"));
}

void En_Musuh_Movement::v_Patrol() { patrol_ = startSequence(SistemPatrol()); }

void En_Musuh_Movement::v_Active() {
  if (IsActive) return;
  IsActive = true;
  startSequence(v_FirstActive());
}

Sequence En_Musuh_Movement::v_FirstActive() {
  Log::developer("Mush Aktif");
  stopSequence(patrol_);
  IsCanAttack = false;
  IsPatrol = false;
  IsFacePlayer = true;
  OnEvent.OnFirstActive.invoke();
  state = State::Idle;
  co_await wait(TransisiTime + 0.02f);
  co_await wait(v_GetAnimTimeLength());
  state = State::Idle;
  IsActive = true;
  co_await wait(1.0f);
  IsFacePlayer = false;
  IsCanAttack = true;
  v_Idling();
}

void En_Musuh_Movement::v_Reset() {
  if (!IsActive) return;
  stopAllSequences();
  // A boss reset in mid-attack would otherwise be carried off home by its last move and left
  // hovering by its last lift: its own tweens end here and its body comes back to its height.
  Tween::cancelAll(object());
  Offset = startOffset_;
  transform().setPosition(Pos_Save);
  if (auto* health = object().getComponentInChildren<En_Dmg_Control>(true))
    health->Darah = health->MaxHP;
  else
    Log::developer(describe() + ": no En_Dmg_Control on the boss or below it; health was not refilled");
  IsCanAttack = false;
  IsPatrol = true;
  IsActive = false;
  IsFacePlayer = false;
  patrol_ = startSequence(SistemPatrol());
}

}  // namespace game
