#pragma once
// A designer-configured list of calls, raised by code: "when the player dies, show the panel".
// Each call names a target object, optionally a component type, an entry point and at most one
// argument; they are bound by name when the scene loads. Code may add listeners too.
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/Arg.h"
#include "platform/core/Handle.h"

namespace hantu {

class Component;
class LoadContext;
class SceneObject;
struct EntryInfo;
struct TypeInfo;

class EventHook {
 public:
  struct Call {
    Ref<SceneObject> target;
    std::string targetPath;             // for messages once the target is gone
    const TypeInfo* component = nullptr;  // nullptr: an operation of the object itself
    const EntryInfo* entry = nullptr;
    const struct ObjectEntry* objectEntry = nullptr;  // set when component is nullptr
    std::string operation;
    Arg arg;
  };

  // Runs every call in list order, then every listener; effects are visible at once.
  void invoke() const;

  void addCall(Call call) { calls_.push_back(std::move(call)); }
  const std::vector<Call>& calls() const { return calls_; }
  std::vector<Call>& calls() { return calls_; }

  // A listener tied to a component is dropped once the component is gone.
  void addListener(std::function<void()> listener);
  void addListener(Component& owner, std::function<void()> listener);
  void removeAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }
  bool empty() const { return calls_.empty() && listeners_.empty(); }

 private:
  struct Listener {
    bool tied = false;
    Ref<Component> owner;
    std::function<void()> fn;
  };
  std::vector<Call> calls_;
  std::vector<Listener> listeners_;
};

// Operations every scene object offers to event hooks, without a component ("SetActive").
struct ObjectEntry {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(SceneObject&, const Arg&)> call;
};
const std::vector<ObjectEntry>& objectEntries();
const ObjectEntry* findObjectEntry(const std::string& name, ArgKind arg);

// Reads the one argument of a call for an entry point taking `kind`; `cppType` is the
// component or asset class it expects. Object arguments resolve through ctx.
Arg decodeArg(const nlohmann::json& json, ArgKind kind, std::type_index cppType, LoadContext& ctx);
// How well a JSON argument fits an entry's parameter: 0 not at all, 1 with a conversion,
// 2 exactly.
int argFit(const nlohmann::json& json, ArgKind kind);
// Picks the overload of `entries` that best fits the JSON argument, or nullptr.
const EntryInfo* chooseOverload(const std::vector<const EntryInfo*>& entries, const nlohmann::json& json);

// Calls an entry point on a component, with the one-line designer error on failure; the
// error ends only this call. Returns whether the call ran to its end.
bool callEntry(Component& component, const EntryInfo& entry, const Arg& arg);

}  // namespace hantu
