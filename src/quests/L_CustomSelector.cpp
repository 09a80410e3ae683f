#include "quests/L_CustomSelector.h"

#include "platform/core/Registry.h"
#include "platform/physics/VolumeSensor.h"

namespace game {

HANTU_COMPONENT(L_CustomSelector) {
  t.field("_sensor", &L_CustomSelector::_sensor);
  t.entry("v_RotateToObject", &L_CustomSelector::v_RotateToObject);
}

void L_CustomSelector::v_RotateToObject() {
  if (!present(_sensor, "_sensor")) return;
  SceneObject* nearest = _sensor->nearest();
  if (!nearest) return;
  transform().lookAt(nearest->transform().position());
  // Only the turn about the vertical axis stays: a target above or below never tilts it.
  transform().setEulerAngles({0, transform().eulerAngles().y, 0});
}

}  // namespace game
