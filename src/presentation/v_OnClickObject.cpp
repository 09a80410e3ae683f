/*
 * OnCliked plays the pop, then copies the number of the nearest Obj_Checkpoint, on the marker or
 * above it, into CheckpointManager's IDSelected. onEnable records the scale the pop eases back to.
 */
#include "presentation/v_OnClickObject.h"

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/tween/Tween.h"

namespace game {

HANTU_COMPONENT(v_OnClickObject) {
  t.field("SaveVector", &v_OnClickObject::SaveVector);
  t.entry("OnCliked", &v_OnClickObject::OnCliked);
}

namespace {

// The teleport points and their hub belong to the quests module, which builds on this one, so
// they are reached through their registered names and fields.
const FieldInfo* teleportNumberField(const TypeInfo*& pointType) {
  // pointType is an output too: the caller needs it to search objects for the component.
  pointType = Registry::instance().find("Obj_Checkpoint");
  return pointType ? pointType->findField("IDTeleport") : nullptr;
}

int* selectedDestination() {
  const TypeInfo* hub = Registry::instance().find("CheckpointManager");
  const StaticFieldInfo* s = hub ? hub->findStatic("IDSelected") : nullptr;
  // The address is untyped, so this cast relies on IDSelected staying an int.
  return s ? static_cast<int*>(s->address) : nullptr;
}

}  // namespace

void v_OnClickObject::onEnable() { SaveVector = transform().localScale(); }

void v_OnClickObject::OnCliked() {
  transform().setLocalScale({kPopScale, kPopScale, kPopScale});
  Tween::scale(*this, SaveVector, kPopSeconds);
  const TypeInfo* pointType = nullptr;
  const FieldInfo* number = teleportNumberField(pointType);
  int* destination = selectedDestination();
  // If the type, its field or the static is not registered, nothing is selected, though the pop
  // already runs.
  if (!number || !destination) return;
  for (Transform* t = &transform(); t; t = t->parent()) {
    // The walk starts at the marker itself, so its own point wins over a parent's.
    if (Component* point = t->object().getComponent(*pointType)) {
      *destination = *static_cast<int*>(number->address(point));
      return;
    }
  }
  Log::designerError(describe() + ": no Obj_Checkpoint on this marker or above it; no destination is selected");
}

}  // namespace game
