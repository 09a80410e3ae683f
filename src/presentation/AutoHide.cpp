/*
 * Starts a timed sequence at each enabling that ends by deactivating its own object.
 */
#include "presentation/AutoHide.h"

#include "platform/core/Registry.h"

namespace game {

HANTU_COMPONENT(AutoHide) { t.field("Waktu", &AutoHide::Waktu); }

void AutoHide::onEnable() { startSequence(hide()); }

Sequence AutoHide::hide() {
  co_await wait(Waktu);
  object().setActive(false);
}

}  // namespace game
