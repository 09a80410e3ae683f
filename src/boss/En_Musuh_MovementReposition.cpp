// Repositioning around the target between attacks, facing it, and the points and moves the
// attacks use.
#include "boss/En_Musuh_Movement.h"
#include "platform/core/Random.h"
#include "platform/tween/Tween.h"

namespace game {

// Chooses the next move from stateRange: 2 or more runs at the target, 1 holds for a second, 0 or
// less steps aside. IsAttack goes up first and stays up until the chosen sequence lowers it.
void En_Musuh_Movement::v_Idling() {
  // Drawn here but read only by v_move_back, 0.1 s after it starts.
  rand = Random::global().range(0, 4);
  IsAttack = true;
  IsFacePlayer = true;
  // No sequence starts on this path, so IsAttack has to be lowered here or it would stay up.
  if (!isCanChase) {
    state = State::Idle;
    IsAttack = false;
    return;
  }
  const int range = static_cast<int>(stateRange);
  if (range >= 2) {
    startSequence(v_move_run());
  } else if (range == 1) {
    state = State::Idle;
    startSequence(v_move_());
  } else {
    state = State::Strafe;
    startSequence(v_move_back());
  }
}

Sequence En_Musuh_Movement::v_move_run() {
  state = State::Chase;
  v_SetAnim("Chase");
  co_await wait(0.2f);
  IsAttack = false;
}

// The Idle set by v_Idling gives way to Chase once this runs, while IsAttack stays up for the full
// second.
Sequence En_Musuh_Movement::v_move_() {
  IsFacePlayer = true;
  state = State::Chase;
  co_await wait(1.0f);
  IsAttack = false;
  state = State::Chase;
}

Sequence En_Musuh_Movement::v_move_back() {
  co_await wait(0.1f);
  // Back one time in four, left two in four, right one in four; the 1 s step outlives this.
  if (rand == 3) {
    v_SetAnim("Walk_Belakang");
    v_MoveBackward(1, 1);
  } else if (rand == 1 || rand == 2) {
    v_SetAnim("Walk_Kiri");
    v_MoveSideWay(1, 1, false);
  } else {
    v_SetAnim("Walk_Kanan");
    v_MoveSideWay(1, 1, true);
  }
  co_await wait(0.1f);
  IsAttack = false;
  state = State::Chase;
}

// Facing --------------------------------------------------------------------------------------

void En_Musuh_Movement::v_FaceToPlayer() {
  const Transform* t = target();
  if (!t) return;
  // A new tween every frame; older ones are left to run out underneath.
  Tween::lookAt(*this, t->position(), 0.1f);
  // Keeps only the yaw, so a target standing higher or lower does not tip the boss.
  transform().setLocalEulerAngles({0, transform().localEulerAngles().y, 0});
}

// One turn of 0.3 s towards where the target is now; it does not follow later movement.
void En_Musuh_Movement::v_s_FaceToPlayer() {
  if (const Transform* t = target()) Tween::lookAt(*this, t->position(), 0.3f);
}

// Points and moves ------------------------------------------------------------------------------

Vec3 En_Musuh_Movement::v_GetFrontPlayer(float OffsetX, float OffsetZ) {
  const Transform* t = target();
  if (!t) return transform().position();
  const Vec3 p = t->position();
  const Vec3 c = cameraForward();
  // OffsetX runs along the camera's view and OffsetZ is height. With the camera looking along +z
  // and the target at (0, 0, 10), arguments (-4, 1) give (0, 1, 14), beyond the target.
  return {p.x - c.x * OffsetX, p.y + OffsetZ, p.z - c.z * OffsetX};
}

// Distances come from OffSetAtk and are measured along the boss's own forward, not the target's.
Vec3 En_Musuh_Movement::v_GetBehindPlayer(float, float) {
  const Transform* t = target();
  if (!t) return transform().position();
  return t->position() - transform().forward() * OffSetAtk.x + t->up() * OffSetAtk.z;
}

void En_Musuh_Movement::v_SetPosBehindPlayer() {
  const Transform* t = target();
  if (!t || !present(Test, "Test")) return;
  const Vec3 p = t->position();
  const Vec3 c = cameraForward();
  Test->transform().setPosition({p.x - c.x * OffSetAtk.x, p.y + OffSetAtk.z, p.z - c.z * OffSetAtk.x});
}

// The point 0.9 from t on the line to the boss: from 3 away, 0.9 / 3 puts it three tenths of the
// way back. At 0.9 or closer the boss's own position is returned, which also keeps d = 0 out of
// the division.
Vec3 En_Musuh_Movement::TargetOffset(const Transform& t) const {
  const Vec3 from = t.position();
  const Vec3 toBoss = transform().position() - from;
  const float d = toBoss.length();
  if (d <= 0.9f) return transform().position();
  return from + toBoss * (0.9f / d);
}

// The direction is read once, so turning during the move does not bend the path. Y is left out
// because height is driven through Offset.
void En_Musuh_Movement::v_MoveBackward(float value, float time) {
  const Vec3 b = transform().position();
  const Vec3 f = transform().forward();
  Tween::moveX(*this, b.x - f.x * value, time);
  Tween::moveZ(*this, b.z - f.z * value, time);
}

void En_Musuh_Movement::v_MoveSideWay(float value, float time, bool right) {
  const Vec3 b = transform().position();
  const Vec3 r = transform().right() * (right ? value : -value);
  Tween::moveX(*this, b.x + r.x, time);
  Tween::moveZ(*this, b.z + r.z, time);
}

void En_Musuh_Movement::v_MoveBackToOrigin(Vec3 value, float time) {
  Tween::moveX(*this, value.x, time);
  Tween::moveZ(*this, value.z, time);
}

// Animates Offset rather than the transform, so a lift can run alongside the X and Z moves.
void En_Musuh_Movement::v_MoveOffsetY(float Target, float Time) {
  Tween::value(*this, Offset, Target, Time, [this](float v) { Offset = v; });
}

}  // namespace game
