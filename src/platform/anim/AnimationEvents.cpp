#include "platform/anim/AnimationEvents.h"

#include <nlohmann/json.hpp>

#include "platform/core/EventHook.h"
#include "platform/core/Registry.h"

namespace hantu {

namespace {

nlohmann::json argJson(const Arg& arg) {
  if (auto* i = std::get_if<int>(&arg)) return *i;
  if (auto* f = std::get_if<float>(&arg)) return *f;
  if (auto* b = std::get_if<bool>(&arg)) return *b;
  if (auto* s = std::get_if<std::string>(&arg)) return *s;
  return nullptr;
}

// Clip data carries only plain values; an entry taking an object or an asset would be handed
// a none reference, so those are never candidates.
bool plainKind(ArgKind k) {
  return k == ArgKind::None || k == ArgKind::Int || k == ArgKind::Float || k == ArgKind::Bool ||
         k == ArgKind::String;
}

Arg convert(const Arg& arg, ArgKind kind) {
  if (kind == ArgKind::Float)
    if (auto* i = std::get_if<int>(&arg)) return static_cast<float>(*i);
  if (kind == ArgKind::None) return std::monostate{};
  return arg;
}

}  // namespace

int sendAnimationEvent(SceneObject& object, const std::string& function, const Arg& arg) {
  const nlohmann::json json = argJson(arg);
  // Handles, not pointers: a call may add, remove or destroy components of the object.
  std::vector<Ref<Component>> receivers;
  for (Component* c : object.getComponents<Component>()) receivers.emplace_back(c);
  int called = 0;
  for (const Ref<Component>& ref : receivers) {
    Component* c = ref.get();
    if (!c || &c->object() != &object) continue;
    const TypeInfo* type = c->type();
    if (!type) continue;
    std::vector<const EntryInfo*> entries;
    for (const EntryInfo* e : type->findEntries(function))
      if (plainKind(e->arg)) entries.push_back(e);
    const EntryInfo* entry = chooseOverload(entries, json);
    if (!entry) continue;
    callEntry(*c, *entry, convert(arg, entry->arg));
    ++called;
  }
  return called;
}

}  // namespace hantu
