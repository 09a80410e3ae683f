/*
 * Uses the pickup's own destruction as the trigger, then decides from the taker's state and
 * distance whether to clone the effect. A taker that is itself about to be destroyed does not
 * count.
 */
#include "game/KilauAmbil.h"

#include "platform/core/Registry.h"
#include "platform/core/World.h"

namespace game {

HANTU_COMPONENT(KilauAmbil) {
  t.field("Efek", &KilauAmbil::Efek);
  t.field("TagPengambil", &KilauAmbil::TagPengambil);
  t.field("Offset", &KilauAmbil::Offset);
  t.field("Jarak", &KilauAmbil::Jarak);
}

void KilauAmbil::onDestroy() {
  if (!Efek) return;
  SceneObject* taker = world().findWithTag(TagPengambil);
  if (!taker || taker->isDestroyRequested()) return;
  const Vec3 here = transform().position();
  // A distance of exactly Jarak still counts: with 2, a taker at 1.9 gets the sparkle and one at
  // 2.1 does not.
  if ((taker->transform().position() - here).length() > Jarak) return;
  world().clone(*Efek, here + Offset, Quat{});
}

}  // namespace game
