/*
 * Passes each physics trigger callback on to its own hook once matches has compared the other
 * object's tag with TagObjct.
 */
#include "quests/TavroDevTriggerEvent.h"

#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"

namespace game {

HANTU_COMPONENT(TavroDevTriggerEvent) {
  t.field("OnEnter", &TavroDevTriggerEvent::OnEnter);
  t.field("OnStay", &TavroDevTriggerEvent::OnStay);
  t.field("OnExit", &TavroDevTriggerEvent::OnExit);
  t.field("TagObjct", &TavroDevTriggerEvent::TagObjct);
}

// The match is exact, so "player" is not "Player". The tag is read at each callback, so an object
// retagged while inside may enter without its exit being raised.
bool TavroDevTriggerEvent::matches(const Collider& other) const { return other.object().tag() == TagObjct; }

void TavroDevTriggerEvent::onTriggerEnter(Collider& other) {
  if (matches(other)) OnEnter.invoke();
}

void TavroDevTriggerEvent::onTriggerStay(Collider& other) {
  if (matches(other)) OnStay.invoke();
}

void TavroDevTriggerEvent::onTriggerExit(Collider& other) {
  if (matches(other)) OnExit.invoke();
}

}  // namespace game
