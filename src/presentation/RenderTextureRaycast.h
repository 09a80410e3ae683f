#pragma once
// A diagnostic for an interface picture that shows what another camera sees (a minimap, a
// preview): a click on the picture is cast as a ray from that camera through the same spot,
// and the object it meets is written to the developer log.
#include "platform/core/Component.h"
#include "platform/ui/PointerHandler.h"

namespace hantu {
class Camera;
class RectTransform;
}  // namespace hantu

namespace game {

using namespace hantu;

class RenderTextureRaycast : public Component, public PointerHandler {
 public:
  Ref<Camera> UICamera;
  Ref<RectTransform> RawImageRectTrans;
  Ref<Camera> RenderToTextureCamera;
  int LayerTarget = -1;

  // The picture's own rectangle takes the click.
  bool isHitArea() const override { return true; }
  void pointerClick(const PointerEvent& e) override;

  // The spot of a screen point (top-left pixels) inside the picture, 0..1 from its
  // lower-left corner.
  Vec2 viewportPoint(Vec2 screenTopLeft) const;
};

}  // namespace game
