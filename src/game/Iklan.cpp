/*
 * Sets up one lasting instance, the frame rate and the ads. The duplicate test comes first in
 * onCreate(), so a second copy leaves before changing any of them.
 */
#include "game/Iklan.h"

#include "platform/ads/Ads.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"

namespace game {

HANTU_COMPONENT(Iklan) { t.staticField("instance", &Iklan::instance); }

void Iklan::onCreate() {
  if (instance && instance.get() != this) {
    world().destroy(object());
    return;
  }
  instance = this;
  world().keepAcrossScenes(object());
  world().time().targetFrameRate = 60;
  Ads::instance().initialise();
}

}  // namespace game
