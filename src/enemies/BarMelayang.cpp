/*
 * Projects the object's position into the viewport after the frame's updates and pins the panel's
 * anchors there.
 */
#include "enemies/BarMelayang.h"

#include "platform/core/Registry.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace game {

HANTU_COMPONENT(BarMelayang) { t.field("Panel", &BarMelayang::Panel); }

void BarMelayang::onEnable() { place(); }

void BarMelayang::lateUpdate() { place(); }

void BarMelayang::place() {
  if (!present(Panel, "Panel")) return;
  Camera* camera = Camera::main(world());
  if (!camera) return;
  const Vec3 at = camera->worldToViewportPoint(transform().position());
  const bool inFront = at.z > 0;
  // Touches the active flag only when it changes.
  if (Panel->object().activeSelf() != inFront) Panel->object().setActive(inFront);
  if (!inFront) return;
  // Equal anchors make a point: (0.5, 0.5) is the screen's centre.
  Panel->setAnchorMin({at.x, at.y});
  Panel->setAnchorMax({at.x, at.y});
}

}  // namespace game
