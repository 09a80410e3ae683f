/*
 * Passes calls made on the model up to the player controller. The controller is looked up from the
 * parent upwards at start, replacing the one set in the scene; a model without a parent keeps that
 * one.
 */
#include "game/TavroDevAction.h"

#include "game/TavroDevKontrol3D.h"
#include "platform/core/Registry.h"

namespace game {

HANTU_COMPONENT(TavroDevAction) {
  t.field("Kontrol", &TavroDevAction::Kontrol);
  t.entry("CustomAnimasi", &TavroDevAction::CustomAnimasi);
  t.entry("PanggilAction", &TavroDevAction::PanggilAction);
}

void TavroDevAction::start() {
  if (Transform* parent = transform().parent()) Kontrol = parent->object().getComponentInParent<TavroDevKontrol3D>();
}

void TavroDevAction::CustomAnimasi(std::string iya) {
  // Any text but "iya" clears the flag.
  if (Kontrol) Kontrol->AnimasiCustom = iya == "iya";
}

void TavroDevAction::PanggilAction(int id) {
  if (present(Kontrol, "Kontrol")) Kontrol->AksiAnimasi(id);
}

}  // namespace game
