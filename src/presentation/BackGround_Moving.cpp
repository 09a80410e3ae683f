#include "presentation/BackGround_Moving.h"

#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"

namespace game {

HANTU_COMPONENT(BackGround_Moving) {
  t.field("SpeedX", &BackGround_Moving::SpeedX);
  t.field("SpeedY", &BackGround_Moving::SpeedY);
  t.field("render", &BackGround_Moving::render);
}

void BackGround_Moving::start() { render = object().getComponent<MeshRenderer>(); }

void BackGround_Moving::update() {
  if (!present(render, "render")) return;
  // The renderer's own instance moves: other objects sharing the material keep still.
  const float dt = time().deltaTime;
  render->setMainTextureOffset(render->mainTextureOffset() + Vec2{SpeedX * dt, SpeedY * dt});
}

}  // namespace game
