/*
 * Keeps two separate states for a checkpoint: IsActive, which lasts for the scene, and the
 * unlocked state, which is the mere presence of key() in the saved progress. v_CheckAktif sets
 * both, and CheckTerbuka copies the saved one into TeleportTerbuka and the marker's colour.
 */
#include "quests/Obj_Checkpoint.h"

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/store/Progress.h"
#include "quests/CheckpointManager.h"
#include "quests/Item_Kunci.h"

namespace game {

HANTU_COMPONENT(Obj_Checkpoint) {
  using O = Obj_Checkpoint;
  t.field("IsActive", &O::IsActive);
  t.field("IDTeleport", &O::IDTeleport);
  t.field("TeleportTerbuka", &O::TeleportTerbuka);
  t.field("GambarTeleport", &O::GambarTeleport);
  t.field("WarnaTerbuka", &O::WarnaTerbuka);
  t.field("OnGakAktif", &O::OnGakAktif);
  t.field("OnAktif", &O::OnAktif);
  t.field("Popup", &O::Popup);
  t.entry("v_CheckAktif", &O::v_CheckAktif);
  t.entry("v_SetAktif", &O::v_SetAktif);
  t.entry("CheckTerbuka", &O::CheckTerbuka);
  t.entry("v_CheckTpTerbuka", &O::v_CheckTpTerbuka);
  t.entry("v_SetInfo", &O::v_SetInfo);
}

void Obj_Checkpoint::start() {
  IsActive = false;
  OnGakAktif.invoke();
}

void Obj_Checkpoint::v_CheckAktif() {
  if (IsActive) return;
  // The reset comes before IsActive is set, so it cannot undo this activation.
  if (CheckpointManager::instance)
    CheckpointManager::instance->v_ResetAllCheckPoint();
  else
    Log::designerError(describe() + ": operation v_CheckAktif: there is no CheckpointManager in the scene");
  IsActive = true;
  OnAktif.invoke();
  // Only the key's existence is tested here; the stored text is not read back.
  Progress::setString(key(), "Tebuka Mas");
  CheckTerbuka();
}

void Obj_Checkpoint::v_SetAktif(bool Aktif) {
  IsActive = Aktif;
  (Aktif ? OnAktif : OnGakAktif).invoke();
}

void Obj_Checkpoint::CheckTerbuka() {
  TeleportTerbuka = Progress::hasKey(key());
  if (present(GambarTeleport, "GambarTeleport")) GambarTeleport->color = WarnaTerbuka[TeleportTerbuka ? 0 : 1];
}

// Chooses the popup from the saved key, which v_CheckAktif writes. It has to run before
// v_CheckAktif on a first visit, or the "Teleport Terbuka!" popup is passed over for
// "Checkpoint!".
void Obj_Checkpoint::v_SetInfo() {
  bool seen = Progress::hasKey(key());
  const Ref<Item_Kunci>& popup = Popup[seen ? 1 : 0];
  if (present(popup, seen ? "Popup[1]" : "Popup[0]")) popup->v_SpawnPopUpCustom(seen ? "Checkpoint!" : "Teleport Terbuka!");
}

}  // namespace game
