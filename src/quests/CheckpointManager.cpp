/*
 * Sorts the scene's teleport points at start and gives each its list position as IDTeleport.
 * v_Pindah checks IDSelected against that list and starts pindah, which runs the start hook, the
 * transition, the move and the end hook with waits between. The numbering must come before any
 * teleport, because the list is empty until then.
 */
#include "quests/CheckpointManager.h"

#include <algorithm>
#include <map>

#include "game/TavroDevKontrol3D.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/math/TextOrder.h"
#include "quests/Obj_Checkpoint.h"

namespace game {

HANTU_COMPONENT(CheckpointManager) {
  using C = CheckpointManager;
  t.staticField("instance", &C::instance);
  t.staticField("IDSelected", &C::IDSelected);
  t.field("AnimTransisi", &C::AnimTransisi);
  t.field("OnMulaiPindah", &C::OnMulaiPindah);
  t.field("OnSelesaiPindah", &C::OnSelesaiPindah);
  t.field("ListCheckPoint", &C::ListCheckPoint);
  t.entry("v_ResetAllCheckPoint", &C::v_ResetAllCheckPoint);
  t.entry("v_Pindah", &C::v_Pindah);
}

void CheckpointManager::onCreate() { instance = this; }

void CheckpointManager::start() { numberPoints(); }

void CheckpointManager::numberPoints() {
  std::vector<Obj_Checkpoint*> points = world().findComponents<Obj_Checkpoint>();
  // By name as text: "Tp10" before "Tp2". Saved unlock keys follow these numbers, so the rule
  // stays even though adding a point renumbers the ones after it.
  std::stable_sort(points.begin(), points.end(),
                   [](Obj_Checkpoint* a, Obj_Checkpoint* b) { return textLess(a->name(), b->name()); });
  ListCheckPoint.clear();
  for (size_t i = 0; i < points.size(); ++i) {
    // Relies on the sort having put equal names side by side, so comparing neighbours is enough.
    if (i > 0 && points[i]->name() == points[i - 1]->name())
      Log::warning(describe() + ": two teleport points are named '" + points[i]->name() +
                   "'; which of them gets which number may change");
    ListCheckPoint.emplace_back(points[i]);
    // Assigned before CheckTerbuka, so the point already has its new number when that runs.
    points[i]->IDTeleport = static_cast<int>(i);
    points[i]->CheckTerbuka();
  }
}

void CheckpointManager::v_ResetAllCheckPoint() {
  for (const Ref<Obj_Checkpoint>& point : ListCheckPoint)
    if (point) point->v_SetAktif(false);
}

void CheckpointManager::v_Pindah() {
  Log::developer("Pindah Ke Telepotr : " + std::to_string(IDSelected));
  // With three points, 0 to 2 pass. The sign is tested before the cast to an unsigned type.
  if (IDSelected < 0 || static_cast<size_t>(IDSelected) >= ListCheckPoint.size()) {
    Log::designerError(describe() + ": operation v_Pindah: there is no teleport point " + std::to_string(IDSelected) +
                       " (there are " + std::to_string(ListCheckPoint.size()) + "); nothing moves");
    return;
  }
  // The number is passed by value: selecting another marker during the wait does not redirect a
  // teleport under way.
  startSequence(pindah(IDSelected));
}

Sequence CheckpointManager::pindah(int id) {
  OnMulaiPindah.invoke();
  // The animator is optional; without it the waits and the move stay the same.
  if (AnimTransisi) AnimTransisi->play("pindah");
  co_await wait(kSecondsToMove);
  const Ref<Obj_Checkpoint>& point = ListCheckPoint[static_cast<size_t>(id)];
  TavroDevKontrol3D* player = TavroDevKontrol3D::instance.get();
  // Both are tested after the wait, as either may have vanished during it.
  if (point && player) {
    player->transform().setPosition(point->transform().position());
    // Comes after setPosition, so the player already stands at the new place when this runs.
    player->v_SaveLoadPosisi(true);
  } else {
    Log::designerError(describe() + ": teleport " + std::to_string(id) + ": the point or the player is gone; nothing moves");
  }
  // A failed move also gets here, so the end hook still follows the start hook.
  co_await wait(kSecondsToEnd);
  OnSelesaiPindah.invoke();
}

}  // namespace game
