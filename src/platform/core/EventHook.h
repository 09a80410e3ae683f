#pragma once
// A designer-configured list of calls, raised by code: "when the player dies, show the panel".
// Each call names a target object, optionally a component type, an entry point and its
// arguments ("arg": one, "args": several); they are bound by name when the scene loads. Code
// may add listeners too.
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <span>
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
    std::vector<Arg> args;  // one per parameter of the entry point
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

// Reads one argument for a parameter of `kind`; `cppType` is the component or asset class it
// expects. Object arguments resolve through ctx.
Arg decodeArg(const nlohmann::json& json, ArgKind kind, std::type_index cppType, LoadContext& ctx);
// Reads the arguments `args` (a JSON array, see callArguments) for every parameter of `entry`.
std::vector<Arg> decodeArgs(const nlohmann::json& args, const EntryInfo& entry, LoadContext& ctx);
// How well one JSON argument fits a parameter: 0 not at all, 1 with a conversion, 2 exactly.
int argFit(const nlohmann::json& json, ArgKind kind);
// How well a list of JSON arguments fits an entry's parameters, on the same scale. No
// argument, or a single null, fits an entry that takes none; several arguments fit only an
// entry with as many parameters, each of which must fit.
int argsFit(const nlohmann::json& args, const EntryInfo& entry);
// Picks the entry of `entries` that best fits the argument list `args`, or nullptr.
const EntryInfo* chooseEntry(const std::vector<const EntryInfo*>& entries, const nlohmann::json& args);
// The same for one argument (null for none), as animation events give it.
const EntryInfo* chooseOverload(const std::vector<const EntryInfo*>& entries, const nlohmann::json& json);
// The argument list of a call or runner step: "args": [A, B] as given, "arg": A as [A], neither
// as []. Both at once, or "args" that is not an array, is an error message; "" when well formed.
std::string callArguments(const nlohmann::json& call, nlohmann::json& args);
// For messages: "an integer and a string"; every form of an overloaded name joined by "or";
// what a list of JSON arguments holds ("a string and an integer", "null" for none).
std::string describeParams(const EntryInfo& entry);
std::string entryForms(const std::vector<const EntryInfo*>& entries);
std::string givenForm(const nlohmann::json& args);

// Calls an entry point on a component, with the one-line designer error on failure; the
// error ends only this call. Returns whether the call ran to its end. `args` holds one
// argument per parameter; the single-argument form passes `arg` to an entry taking one and
// nothing to one taking none.
bool callEntry(Component& component, const EntryInfo& entry, std::span<const Arg> args);
bool callEntry(Component& component, const EntryInfo& entry, const Arg& arg);

}  // namespace hantu
