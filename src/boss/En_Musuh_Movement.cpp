/*
 * Registers the boss's fields and entry points and drives it each frame. Creation records the home
 * position and body height, and enabling starts the patrol sequence if allowed. After that, update
 * either moves, schedules attacks and turns the animator toward the target while IsActive, or
 * walks the patrol while inactive. Sequences, hooks and entry points steer it by changing state
 * and the Is flags, which the frame code reads and turns into agent speed, destination and
 * animation.
 */
#include "boss/En_Musuh_Movement.h"

#include "game/TavroDevKontrol3D.h"
#include "platform/anim/Animator.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavigationWorld.h"
#include "platform/render/Camera.h"

namespace game {

using Boss = En_Musuh_Movement;

HANTU_ENUM(Boss::State, None, Patrol, Idle, Walk, Chase, Strafe, Attack, Weak, Custom);
HANTU_ENUM(Boss::StateRange, Near, Med, Far, VeryFar);
HANTU_ENUM(Boss::PhaseMode, Begin, Mid, End);

HANTU_RECORD_NAMED(Boss::_event, BossEvent, "En_Musuh_Movement._event") {
  t.field("OnFirstActive", &Boss::_event::OnFirstActive);
  t.field("OnIdle", &Boss::_event::OnIdle);
  t.field("OnWalk", &Boss::_event::OnWalk);
  t.field("OnChase", &Boss::_event::OnChase);
  t.field("OnStrafe", &Boss::_event::OnStrafe);
  t.field("OnAttack", &Boss::_event::OnAttack);
}
HANTU_RECORD_NAMED(Boss::_anim, BossAnim, "En_Musuh_Movement._anim") {
  t.field("AnimKey", &Boss::_anim::AnimKey);
  t.field("AnimName", &Boss::_anim::AnimName);
  t.field("Action", &Boss::_anim::Action);
}
HANTU_RECORD_NAMED(Boss::_animName, BossAnimName, "En_Musuh_Movement._animName") {
  t.field("AnimName", &Boss::_animName::AnimName);
}
HANTU_RECORD_NAMED(WeightedItem<EventHook>, WeightedHook, "WeightedHook") {
  t.field("item", &WeightedItem<EventHook>::item);
  t.field("weight", &WeightedItem<EventHook>::weight);
}
HANTU_RECORD_NAMED(Boss::_Attack, BossAttack, "En_Musuh_Movement._Attack") {
  t.field("AttackKey", &Boss::_Attack::AttackKey);
  t.field("_RandomAttack", &Boss::_Attack::_RandomAttack);
}
HANTU_RECORD_NAMED(Boss::AttackList, BossAttackList, "En_Musuh_Movement.AttackList") {
  t.field("Nama", &Boss::AttackList::Nama);
  t.field("_attacklist", &Boss::AttackList::_attacklist);
}

HANTU_COMPONENT(En_Musuh_Movement) {
  t.field("Phase", &Boss::Phase);
  t.field("isCanChase", &Boss::isCanChase);
  t.field("IsCanPatrol", &Boss::IsCanPatrol);
  t.field("IsPatrol", &Boss::IsPatrol);
  t.field("IsActive", &Boss::IsActive);
  t.field("IsAttack", &Boss::IsAttack);
  t.field("IsCanAttack", &Boss::IsCanAttack);
  t.field("IsCDAttack", &Boss::IsCDAttack);
  t.field("IsWeak", &Boss::IsWeak);
  t.field("IsFacePlayer", &Boss::IsFacePlayer);
  t.field("ATK_CanNear", &Boss::ATK_CanNear);
  t.field("ATK_CanMed", &Boss::ATK_CanMed);
  t.field("ATK_CanFar", &Boss::ATK_CanFar);
  t.field("ATK_CanVeryFar", &Boss::ATK_CanVeryFar);
  t.field("En_spd_move", &Boss::En_spd_move);
  t.field("En_spd_strafe", &Boss::En_spd_strafe);
  t.field("En_spd_chase", &Boss::En_spd_chase);
  t.field("TimeAttack", &Boss::TimeAttack);
  t.field("TransisiTime", &Boss::TransisiTime);
  t.field("Offset", &Boss::Offset);
  t.field("Anim", &Boss::Anim);
  t.field("Nav", &Boss::Nav);
  t.field("Pos_Target", &Boss::Pos_Target);
  t.field("OffSetAtk", &Boss::OffSetAtk);
  t.field("Pos_Save", &Boss::Pos_Save);
  t.field("Pos_Target_Point", &Boss::Pos_Target_Point);
  t.field("Pos_Distance_Area", &Boss::Pos_Distance_Area);
  t.field("Test", &Boss::Test);
  t.field("stateRange", &Boss::stateRange);
  t.field("state", &Boss::state);
  t.field("en_Attack", &Boss::en_Attack);
  t.field("OnEvent", &Boss::OnEvent);
  t.field("AnimationName", &Boss::AnimationName);
  t.field("RadKePlayer", &Boss::RadKePlayer);
  t.field("s", &Boss::s);
  t.field("DistanceToPlayer", &Boss::DistanceToPlayer);

  t.entry("v_Active", &Boss::v_Active);
  t.entry("v_SetActive", &Boss::v_SetActive);
  t.entry("v_Reset", &Boss::v_Reset);
  t.entry("v_Patrol", &Boss::v_Patrol);
  t.entry("v_Idling", &Boss::v_Idling);
  t.entry("v_SetRange", &Boss::v_SetRange);
  t.entry("v_SetPhase", &Boss::v_SetPhase);
  t.entry("v_SetAtkTime", &Boss::v_SetAtkTime);
  t.entry("v_SetCanAttak", &Boss::v_SetCanAttak);
  t.entry("v_SetIsFace", &Boss::v_SetIsFace);
  t.entry("v_FaceToPlayer", &Boss::v_FaceToPlayer);
  t.entry("v_s_FaceToPlayer", &Boss::v_s_FaceToPlayer);
  t.entry("v_SetAnim", &Boss::v_SetAnim);
  t.entry("v_SetPosBehindPlayer", &Boss::v_SetPosBehindPlayer);
  t.entry("v_Attack", &Boss::v_Attack);
  t.entry("v_AttackAnim", &Boss::v_AttackAnim);
  t.entry("v_CustomAttack", &Boss::v_CustomAttack);
  t.entry("v_MoveBackward", &Boss::v_MoveBackward);
  t.entry("v_MoveSideWay", &Boss::v_MoveSideWay);
  t.entry("v_MoveOffsetY", &Boss::v_MoveOffsetY);
}

// Creation, enabling, the frame -------------------------------------------------------------

void En_Musuh_Movement::onCreate() {
  // Overwrites whatever Pos_Save held: home is where the boss stands at creation.
  Pos_Save = transform().position();
  // Copied before play can change Offset, so a reset has the original height to return to.
  startOffset_ = Offset;
  findTarget();
}

void En_Musuh_Movement::onEnable() {
  // Searched again because the player may not have existed when the boss was created.
  findTarget();
  if (IsCanPatrol) patrol_ = startSequence(SistemPatrol());
}

void En_Musuh_Movement::findTarget() {
  // A target that is already set is kept; the search only fills an empty one.
  if (Pos_Target) return;
  if (auto* player = world().findComponent<TavroDevKontrol3D>()) Pos_Target = TransformRef(&player->object());
}

const Transform* En_Musuh_Movement::target() const { return Pos_Target.get(); }

void En_Musuh_Movement::update() {
  if (IsActive) {
    // While IsPatrol is still set on an active boss, movement waits but attacks and the facing
    // value go on.
    if (!IsPatrol) EnMove();
    // Comes after EnMove because it may stop every running sequence and raise attack hooks that
    // change the state; the new state then takes effect on movement from the next frame.
    if (IsCanAttack && !IsAttack) scheduleAttack();
    updateDirection();
  } else if (IsPatrol && state == State::Patrol) {
    // Needs state Patrol as well as IsPatrol, so a boss pausing in Idle between points is not sent
    // on or counted as arriving again.
    patrolStep();
  }
  if (IsFacePlayer) v_FaceToPlayer();
  // Written every frame, so a change to Offset reaches the agent at the next update without any
  // further call.
  if (Nav) Nav->baseOffset = Offset;
}

void En_Musuh_Movement::updateDirection() {
  const Transform* t = target();
  if (!t) return;
  Vec3 toTarget = t->position() - transform().position();
  // Despite the name this is not in radians: the angle is divided by 90, so 0 is straight ahead,
  // 45 gives 0.5, 90 gives 1 and 180 gives 2, with the sign telling the side.
  RadKePlayer = signedAngle(toTarget, transform().forward(), Vec3::up()) / 90.0f;
  if (present(Anim, "Anim")) Anim->setFloat("Arahnya", RadKePlayer);
}

// Arrival needs a finished path as well as a short remaining distance, because while a path is
// pending the distance may not yet belong to the new point.
void En_Musuh_Movement::patrolStep() {
  if (!present(Nav, "Nav")) return;
  Nav->speed = En_spd_move;
  if (Nav->isOnNavMesh()) Nav->setDestination(Pos_Target_Point);
  // The sequence sets Idle at once, so this starts one sequence per arrival.
  if (!Nav->pathPending() && Nav->remainingDistance() <= Nav->stoppingDistance) patrol_ = startSequence(SistemPatrol());
}

// EnMove relies on this check before it uses Nav without testing it again.
bool En_Musuh_Movement::CheckIsCan() const { return Nav && Pos_Target; }

void En_Musuh_Movement::EnMove() {
  // Without a target the distance keeps its last value; nothing moves toward the origin.
  if (const Transform* t = target()) DistanceToPlayer = distance(transform().position(), t->position());
  IsPatrol = false;
  if (!CheckIsCan()) return;
  // Each test reads the state afresh: resolving a key raises its hook, which may change it.
  if (isCanChase) {
    // If the hook raised in this block sets Chase, the next block runs in the same frame and its
    // speed replaces this one.
    if (state == State::Walk) {
      chaseTo(v_GetFrontPlayer(-1, 1));
      Nav->speed = En_spd_move;
      // At 0.8 from the target the Idle key is played, at 1.5 the Walk key; in both cases state
      // stays Walk and the agent keeps its destination. The key is resolved every frame, so a name
      // is drawn and the entry's hook raised every frame too.
      crossFadeNormalized(v_AnimSet(DistanceToPlayer <= 1 ? "Idle" : "Walk"));
    }
    if (state == State::Chase) {
      chaseTo(v_GetFrontPlayer(-1, 1));
      Nav->speed = En_spd_chase;
      // Played at once, where Walk blends over TransisiTime.
      playNow(v_AnimSet(DistanceToPlayer <= 1 ? "Idle" : "Chase"));
    }
  }
  // From here on the states do not depend on isCanChase, so a boss that may not chase can still be
  // held in place or strafe.
  if (state == State::Idle) {
    Nav->speed = 0;
    playNow(v_AnimSet("Idle"));
  }
  if (state == State::Attack) Nav->speed = 0;
  if (state == State::Custom) Nav->speed = 0;
  // Strafe gets only its speed here; the destination has to be set elsewhere. None, Patrol and
  // Weak match no test and keep the last speed.
  if (state == State::Strafe) Nav->speed = En_spd_strafe;
}

// The search box is narrow sideways (0.5) and tall (6), so it finds the ground under the point
// rather than beside it. With no mesh or no hit, the point is used unchanged. Callers must have
// checked Nav.
void En_Musuh_Movement::chaseTo(Vec3 point) {
  // The point is raised above the target (and more while it jumps); the agent would head for
  // the mesh below it anyway, so it is given that point and not told it aimed off the mesh.
  if (const NavMesh* mesh = NavigationWorld::of(world()).mesh())
    if (auto below = mesh->nearestPoint(point, {0.5f, 6.0f, 0.5f})) point = below->position;
  Nav->setDestination(point);
}

void En_Musuh_Movement::setAgentSpeed(float speed) {
  if (Nav) Nav->speed = speed;
}

// Animator helpers: a missing animator is one designer-error line, then nothing.

void En_Musuh_Movement::crossFade(const std::string& name) {
  if (present(Anim, "Anim")) Anim->crossFade(name, TransisiTime);
}

void En_Musuh_Movement::crossFadeNormalized(const std::string& name) {
  if (present(Anim, "Anim")) Anim->crossFadeNormalized(name, TransisiTime);
}

void En_Musuh_Movement::playNow(const std::string& name) {
  if (present(Anim, "Anim")) Anim->play(name);
}

Vec3 En_Musuh_Movement::cameraForward() {
  Camera* camera = Camera::main(world());
  if (!present(camera, "the main camera")) return {};
  return camera->transform().forward();
}

std::string En_Musuh_Movement::rangeKey(StateRange range) {
  switch (range) {
    case StateRange::Near: return "Near";
    case StateRange::Med: return "Med";
    case StateRange::Far: return "Far";
    case StateRange::VeryFar: return "VeryFar";
  }
  // Reached because v_SetRange casts any number: 7 gives "7", which matches none of the keys
  // v_Attack allows, so no attack is drawn.
  return std::to_string(static_cast<int>(range));
}

}  // namespace game
