#pragma once
// The boss's behaviour: patrols around home while idle, wakes once on command, then alternates
// between repositioning around the player (chase, strafe, step back) and attacks drawn by
// weight from the lists of its fight phase and the player's range class. The range class and
// the phase come from outside (trigger volumes and hooks); the boss never measures them.
//
// One class, implemented by concern:
//   En_Musuh_Movement.cpp            registration, creation, the per-frame update, movement
//   En_Musuh_MovementPatrol.cpp      patrol, first activation, reset
//   En_Musuh_MovementReposition.cpp  repositioning, facing, target points and moves
//   En_Musuh_MovementAnim.cpp        the animation key table
//   En_Musuh_MovementAttack.cpp      attack scheduling and choice
//   En_Musuh_MovementSequences.cpp   the built-in attack sequences
#include <string>
#include <vector>

#include "platform/core/Arg.h"
#include "platform/core/Component.h"
#include "platform/core/DesignerRecords.h"
#include "platform/core/EventHook.h"
#include "platform/math/Vec.h"

namespace hantu {
class Animator;
class NavAgent;
}  // namespace hantu

namespace game {

using namespace hantu;

class En_Musuh_Movement : public Component {
 public:
  enum class State { None = 0, Patrol = 1, Idle = 2, Walk = 3, Chase = 4, Strafe = 5, Attack = 6, Weak = 7, Custom = 8 };
  enum class StateRange { Near = 0, Med = 1, Far = 2, VeryFar = 3 };
  enum class PhaseMode { Begin = 0, Mid = 1, End = 2 };

  struct _event {
    EventHook OnFirstActive;  // the only one the boss raises
    EventHook OnIdle;
    EventHook OnWalk;
    EventHook OnChase;
    EventHook OnStrafe;
    EventHook OnAttack;
  };
  struct _anim {
    std::string AnimKey;
    std::vector<std::string> AnimName;  // animator states that play this key
    EventHook Action;                   // raised each time the entry resolves its key

    // One of the names, drawn uniformly; "" for an empty list.
    std::string RandAnim() const;
  };
  struct _animName {
    std::vector<_anim> AnimName;
  };
  struct _Attack {
    std::string AttackKey;  // "Near", "Med", "Far" or "VeryFar"
    std::vector<WeightedItem<EventHook>> _RandomAttack;

    // Draws one hook by weight and raises it; nothing when the draw gives nothing.
    void v_Attack();
  };
  struct AttackList {
    std::string Nama;  // for the designer
    std::vector<_Attack> _attacklist;
  };

  // Designer fields, in the designers' order.
  PhaseMode Phase = PhaseMode::Begin;
  bool isCanChase = false;
  bool IsCanPatrol = false;
  bool IsPatrol = false;
  bool IsActive = false;
  bool IsAttack = false;
  bool IsCanAttack = false;
  bool IsCDAttack = false;
  bool IsWeak = false;
  bool IsFacePlayer = false;
  bool ATK_CanNear = false;
  bool ATK_CanMed = false;
  bool ATK_CanFar = false;
  bool ATK_CanVeryFar = false;
  float En_spd_move = 0;
  float En_spd_strafe = 0;
  float En_spd_chase = 0;
  float TimeAttack = 0;
  float TransisiTime = 0.1f;
  float Offset = 0;
  Ref<Animator> Anim;
  Ref<NavAgent> Nav;
  TransformRef Pos_Target;
  Vec3 OffSetAtk;
  Vec3 Pos_Save;
  Vec3 Pos_Target_Point;
  Vec3 Pos_Distance_Area{10, 0, 10};
  Ref<SceneObject> Test;
  StateRange stateRange = StateRange::Near;
  State state = State::None;
  std::vector<AttackList> en_Attack;
  _event OnEvent;
  _animName AnimationName;
  float RadKePlayer = 0;
  float s = 0;  // attack cooldown timer
  float DistanceToPlayer = 0;

  // Hooks.
  void onCreate() override;
  void onEnable() override;
  void update() override;

  // Entry points.
  void v_Active();
  void v_SetActive() { IsActive = true; }
  void v_Reset();
  void v_Patrol();
  void v_Idling();
  void v_SetRange(int id) { stateRange = static_cast<StateRange>(id); }
  void v_SetPhase(int id) { Phase = static_cast<PhaseMode>(id); }
  void v_SetAtkTime(float id) { TimeAttack = id; }
  void v_SetCanAttak(bool set) { IsCanAttack = set; }
  void v_SetIsFace(bool set) { IsFacePlayer = set; }
  void v_FaceToPlayer();
  void v_s_FaceToPlayer();
  void v_SetAnim(std::string AnimKey);
  void v_SetPosBehindPlayer();
  void v_Attack();
  void v_AttackAnim(std::string key);
  void v_CustomAttack(int IdAttack);

  // Used by the boss's own code; the moves are entry points too.
  bool CheckIsCan() const;
  std::string v_AnimSet(const std::string& AnimKey);
  float v_GetAnimTimeLength() const;
  Vec3 v_GetFrontPlayer(float OffsetX, float OffsetZ);
  // The offsets are not read: the point comes from OffSetAtk.
  Vec3 v_GetBehindPlayer(float OffsetX, float OffsetZ);
  Vec3 TargetOffset(const Transform& target) const;
  void v_MoveBackward(float value, float time);
  void v_MoveSideWay(float value, float time, bool right);
  void v_MoveBackToOrigin(Vec3 value, float time);
  void v_MoveOffsetY(float Target, float Time);

  // "Near", "Med", "Far", "VeryFar", or the number of a value outside them.
  static std::string rangeKey(StateRange range);

 private:
  // Frame and movement.
  void EnMove();
  void patrolStep();
  void updateDirection();
  void findTarget();
  // The target's position; none without a target.
  const Transform* target() const;
  // The main camera's forward vector; zero without a camera (one designer-error line).
  Vec3 cameraForward();
  void crossFade(const std::string& state);
  void crossFadeNormalized(const std::string& state);
  void playNow(const std::string& state);
  void setAgentSpeed(float speed);
  void chaseTo(Vec3 point);

  // Sequences of patrol, activation and repositioning.
  Sequence SistemPatrol();
  Sequence v_FirstActive();
  Sequence v_move_run();
  Sequence v_move_();
  Sequence v_move_back();

  // Attacks.
  void scheduleAttack();
  void beginStrike(const char* key);
  Sequence _v_Attack_Far();
  Sequence _v_Attack_Med();
  Sequence _v_AttackMin1();
  Sequence v_Attack0();
  Sequence v_Attack1();
  Sequence v_Attack2();
  Sequence v_Attack3();
  Sequence v_Attacks(int id);

  int rand = 0;  // drawn by v_Idling for the strafe it starts
  float startOffset_ = 0;  // the designer's body height, which a reset restores
  SequenceHandle patrol_;
};

}  // namespace game
