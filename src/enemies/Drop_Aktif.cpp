/*
 * Waits waktu seconds after each enabling, then enables Col, which must start disabled for the
 * delay to matter.
 */
#include "enemies/Drop_Aktif.h"

#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"

namespace game {

HANTU_COMPONENT(Drop_Aktif) {
  t.field("waktu", &Drop_Aktif::waktu);
  t.field("Col", &Drop_Aktif::Col);
}

void Drop_Aktif::onEnable() { startSequence(aktif()); }

Sequence Drop_Aktif::aktif() {
  co_await wait(waktu);
  if (Col) Col->setEnabled(true);
}

}  // namespace game
