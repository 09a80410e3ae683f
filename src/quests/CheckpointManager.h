#pragma once
// The teleport points' hub: numbers the points when the scene starts (by their names, as text),
// keeps one point active, and moves the player to a chosen point behind the "pindah"
// transition.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EventHook.h"

namespace hantu {
class Animator;
}

namespace game {

using namespace hantu;

class Obj_Checkpoint;

class CheckpointManager : public Component {
 public:
  static inline Ref<CheckpointManager> instance;
  static inline int IDSelected = 0;

  Ref<Animator> AnimTransisi;
  EventHook OnMulaiPindah;
  EventHook OnSelesaiPindah;
  std::vector<Ref<Obj_Checkpoint>> ListCheckPoint;

  void onCreate() override;
  void start() override;

  void v_ResetAllCheckPoint();
  void v_Pindah();

  // Seconds from the start of a teleport to the move, and from the move to its end hook.
  static constexpr float kSecondsToMove = 0.5f;
  static constexpr float kSecondsToEnd = 0.5f;

 private:
  void numberPoints();
  Sequence pindah(int id);
};

}  // namespace game
