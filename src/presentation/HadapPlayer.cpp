/*
 * Looks up the main camera once at start and, while lookToCamera holds, aims the object at it on
 * each update.
 */
#include "presentation/HadapPlayer.h"

#include "platform/core/Registry.h"
#include "platform/render/Camera.h"

namespace game {

HANTU_COMPONENT(HadapPlayer) {
  t.field("lookToCamera", &HadapPlayer::lookToCamera);
  t.field("cameraMain", &HadapPlayer::cameraMain);
}

void HadapPlayer::start() {
  Camera* main = Camera::main(world());
  cameraMain = main ? TransformRef(main->transform()) : TransformRef();
}

void HadapPlayer::update() {
  if (!lookToCamera || !cameraMain) return;
  transform().lookAt(cameraMain->position(), Vec3::up());
  // lookAt may leave a roll under a tilted parent, so local z is cleared afterwards.
  Vec3 e = transform().localEulerAngles();
  transform().setLocalEulerAngles({e.x, e.y, 0});
}

}  // namespace game
