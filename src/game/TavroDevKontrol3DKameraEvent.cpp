// The player's camera-event entry point. The keyed camera events belong to the quests, which
// build on the player, so the call goes to their static instance by name, as a hook's would.
#include "game/TavroDevKontrol3D.h"

#include "platform/core/EventHook.h"
#include "platform/core/Registry.h"

namespace game {

void TavroDevKontrol3D::v_EventKamera(std::string key, float waktu) {
  const TypeInfo* type = Registry::instance().find("TavroDevKustomKameraEvent");
  const StaticFieldInfo* instance = type ? type->findStatic("instance") : nullptr;
  auto* events = instance ? dynamic_cast<Component*>(instance->type->referent(instance->address)) : nullptr;
  if (!present(events, "TavroDevKustomKameraEvent.instance")) return;
  const std::vector<const EntryInfo*> entries = type->findEntries("v_AktifKamera");
  const EntryInfo* entry = entries.empty() ? nullptr : entries.front();
  if (!present(entry, "TavroDevKustomKameraEvent.v_AktifKamera")) return;
  const Arg args[] = {std::move(key), waktu};
  callEntry(*events, *entry, std::span<const Arg>(args));
}

}  // namespace game
