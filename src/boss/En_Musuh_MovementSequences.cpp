// The built-in attack sequences, started by number through v_CustomAttack. Each ends by handing
// the boss back to repositioning (v_Idling); their damage comes from what the scene hangs on
// their animations.
#include "boss/En_Musuh_Movement.h"
#include "platform/core/Log.h"
#include "platform/tween/Tween.h"

namespace game {

// The strikes in place switch to Attack and set their flags again, for a sequence started by a
// hook outside scheduling.
void En_Musuh_Movement::beginStrike(const char* key) {
  state = State::Attack;
  v_SetAnim(key);
  IsCDAttack = true;
  IsAttack = true;
}

Sequence En_Musuh_Movement::_v_Attack_Far() {
  co_await nextFrame();
  beginStrike("Attack_Far");
  co_await wait(TransisiTime + 0.02f);
  co_await wait(v_GetAnimTimeLength() + 0.1f);
  v_Idling();
  co_await wait(0.2f);
}

Sequence En_Musuh_Movement::_v_Attack_Med() {
  co_await nextFrame();
  beginStrike("Attack_Med");
  v_s_FaceToPlayer();
  co_await wait(TransisiTime + 0.02f);
  co_await wait(v_GetAnimTimeLength());
  v_Idling();
  co_await wait(0.2f);
}

Sequence En_Musuh_Movement::_v_AttackMin1() {
  co_await nextFrame();
  beginStrike("Attack_Near");
  if (const Transform* t = target()) Tween::move(*this, TargetOffset(*t), 0.5f);
  v_s_FaceToPlayer();
  co_await wait(TransisiTime + 0.02f);
  co_await wait(v_GetAnimTimeLength());
  v_Idling();
}

Sequence En_Musuh_Movement::v_Attack0() {
  Log::developer("attack custom 1");
  v_SetAnim("Custom 1");
  v_MoveBackward(25, 2);
  v_MoveOffsetY(5, 2);
  co_await wait(2.0f);
  for (int roar = 0; roar < 2; ++roar) {
    v_SetAnim("Roar Attack");
    co_await wait(TransisiTime + 0.02f);
    co_await wait(v_GetAnimTimeLength());
  }
  v_SetAnim("Custom 1");
  v_MoveOffsetY(0, 2);
  co_await wait(2.0f);
  v_SetAnim("Idle");
  co_await wait(1.0f);
  v_Idling();
}

Sequence En_Musuh_Movement::v_Attack1() {
  co_await wait(1.0f);
  v_SetAnim("Roar Attack");
  co_await wait(TransisiTime + 0.02f);
  co_await wait(v_GetAnimTimeLength());
  v_SetAnim("Idle");
  v_Idling();
}

Sequence En_Musuh_Movement::v_Attack2() {
  co_await wait(1.0f);
  v_SetAnim("Roar Attack");
  co_await wait(TransisiTime + 0.02f);
  co_await wait(v_GetAnimTimeLength());
  v_SetAnim("Custom 1");
  co_await wait(TransisiTime + 0.02f);
  co_await wait(v_GetAnimTimeLength());
  // Reappears at once beyond the player, as seen from the camera.
  if (target()) transform().setPosition(v_GetFrontPlayer(-4, 1));
  co_await wait(0.5f);
  v_SetAnim("Attack_Near");
  IsCDAttack = true;
  IsAttack = true;
  co_await wait(TransisiTime + 0.02f);
  co_await wait(v_GetAnimTimeLength());
  v_Idling();
}

Sequence En_Musuh_Movement::v_Attack3() {
  state = State::Custom;
  v_SetAnim("Custom 1");
  v_MoveBackward(35, 2);
  v_MoveOffsetY(10, 2);
  co_await wait(TransisiTime + 0.02f);
  co_await wait(2.1f);
  co_await wait(3.1f);
  v_MoveOffsetY(0, 1.5f);
  v_SetAnim("Thrust");
  if (target()) Tween::move(*this, v_GetBehindPlayer(5, 1), 1.5f);
  co_await wait(1.6f);
  crossFade("WD_Fly_Stand");
  v_MoveBackToOrigin(Pos_Save, 4);
  v_MoveOffsetY(6, 1.5f);
  co_await wait(4.1f);
  crossFade("WD_Fly_Stand");
  co_await wait(2.1f);
  crossFade("TerbangTurun");
  v_MoveOffsetY(0, 1);
  co_await wait(1.1f);
  v_Idling();
}

Sequence En_Musuh_Movement::v_Attacks(int id) {
  state = State::Custom;
  crossFade(id == 4 ? "Atk_wing_1 0" : id == 5 ? "DoubleFire" : "Atk_Stomp_Phas2");
  co_await wait(TransisiTime + 0.02f);
  co_await wait(TransisiTime + (id == 4 ? 5.0f : 2.5f));
  v_Idling();
}

}  // namespace game
