/*
 * Turns a click into a point of the picture, then into a ray of RenderToTextureCamera, and logs
 * what the physics world finds along it.
 */
#include "presentation/RenderTextureRaycast.h"

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace game {

HANTU_COMPONENT(RenderTextureRaycast) {
  t.field("UICamera", &RenderTextureRaycast::UICamera);
  t.field("RawImageRectTrans", &RenderTextureRaycast::RawImageRectTrans);
  t.field("RenderToTextureCamera", &RenderTextureRaycast::RenderToTextureCamera);
  t.field("LayerTarget", &RenderTextureRaycast::LayerTarget);
}

Vec2 RenderTextureRaycast::viewportPoint(Vec2 screenTopLeft) const {
  // Interface canvases are drawn over the screen, so the interface camera adds nothing to
  // where a point of the screen falls inside the picture.
  const ScreenRect r = RawImageRectTrans->screenRect();
  // A collapsed rectangle would divide by zero, so it maps to the lower-left corner.
  if (r.width <= 0 || r.height <= 0) return {0, 0};
  // Screen y grows downwards, viewport y upwards: a 200x100 picture at (100, 50) clicked at (150,
  // 75) gives (0.25, 0.75).
  return {(screenTopLeft.x - r.x) / r.width, 1.0f - (screenTopLeft.y - r.y) / r.height};
}

void RenderTextureRaycast::pointerClick(const PointerEvent& e) {
  // viewportPoint uses the picture unchecked, so this test must come first.
  if (!present(RawImageRectTrans, "RawImageRectTrans") || !present(RenderToTextureCamera, "RenderToTextureCamera"))
    return;
  const Ray ray = RenderToTextureCamera->viewportPointToRay(viewportPoint(e.screenPosition));
  // The default LayerTarget of -1 converts to a mask with all 32 bits set.
  auto hit = world().need<PhysicsWorld>().raycast(ray, PhysicsWorld::kInfinity, static_cast<uint32_t>(LayerTarget));
  if (hit && hit->object)
    Log::developer("Hit: " + hit->object->name());
  else
    Log::developer("No $$anonymous$$t object");
}

}  // namespace game
