#include "presentation/AutoUnParent.h"

#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/physics/VolumeSensor.h"

namespace game {

namespace {
constexpr float kSensorDelay = 0.2f;
}

HANTU_COMPONENT(AutoUnParent) {
  t.field("SensorPlayer", &AutoUnParent::SensorPlayer);
  t.field("ResetPos", &AutoUnParent::ResetPos);
  t.field("CustomEvent", &AutoUnParent::CustomEvent);
  t.field("FungsiSensor", &AutoUnParent::FungsiSensor);
  t.field("OnFound", &AutoUnParent::OnFound);
  t.field("OnHide", &AutoUnParent::OnHide);
  t.entry("v_Action", &AutoUnParent::v_Action);
  t.entry("v_hancur", &AutoUnParent::v_hancur);
}

void AutoUnParent::onEnable() {
  // Moving onto the parent's origin needs a parent: once the object has left it, a later
  // enabling would otherwise send it to the world's origin.
  if (ResetPos && transform().parent()) transform().setLocalPosition({0, 0, 0});
  transform().setParent(nullptr, true);
  CustomEvent = true;
  startSequence(cekSensor());
}

Sequence AutoUnParent::cekSensor() {
  co_await wait(kSensorDelay);
  if (!FungsiSensor || !SensorPlayer) co_return;
  if (!SensorPlayer->detectedObjects().empty())
    OnFound.invoke();
  else
    OnHide.invoke();
}

void AutoUnParent::v_Action(bool found) {
  if (!CustomEvent) return;
  if (found)
    OnFound.invoke();
  else
    OnHide.invoke();
}

void AutoUnParent::v_hancur() { world().destroy(object()); }

}  // namespace game
