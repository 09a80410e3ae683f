/*
 * Turns the calls a designer writes in scene data into bound operations, and runs them when a hook
 * is raised. Loading checks the shape of each call, picks the overload whose parameters best fit
 * the JSON arguments, and leaves the target and argument values to a step given to the load
 * context. Raising a hook runs these calls first and the listeners added by code after them. A
 * call that cannot run is logged and skipped, so the rest still run. Cloning redirects references
 * into the cloned tree to the copies.
 */
#include "platform/core/EventHook.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/Component.h"
#include "platform/core/FieldType.h"
#include "platform/core/LoadContext.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"

namespace hantu {

void EventHook::addListener(std::function<void()> listener) {
  listeners_.push_back({false, {}, std::move(listener)});
}

void EventHook::addListener(Component& owner, std::function<void()> listener) {
  // The tie is a Ref, not a pointer, so invoke() can tell that the owner is gone and pass the
  // listener over.
  listeners_.push_back({true, Ref<Component>(&owner), std::move(listener)});
}

void EventHook::invoke() const {
  // Copies: a call may change this hook (a clone, a listener added while raising).
  std::vector<Call> calls = calls_;
  for (const Call& call : calls) {
    SceneObject* target = call.target.get();
    if (!target) {
      Log::designerError("event hook: the target '" + call.targetPath + "' of '" + call.operation +
                         "' is gone; the call was skipped");
      continue;
    }
    // An object operation goes before any component lookup. It takes at most one argument; with
    // none stored it gets a default Arg.
    if (call.objectEntry) {
      call.objectEntry->call(*target, call.args.empty() ? Arg() : call.args[0]);
      continue;
    }
    // Only the component's type is stored, so the component is looked up on the target at each
    // raise.
    Component* c = call.component ? target->getComponent(*call.component) : nullptr;
    if (!c) {
      Log::designerError("event hook: '" + target->path() + "' has no " +
                         (call.component ? call.component->name : std::string("component")) + " for '" +
                         call.operation + "'; the call was skipped");
      continue;
    }
    if (call.entry) callEntry(*c, *call.entry, std::span<const Arg>(call.args));
  }
  // Copied after the calls have run: a listener added by one of them runs in this raise, while one
  // added by a listener waits for the next.
  auto listeners = listeners_;
  for (const Listener& l : listeners) {
    // An untied listener also has an empty owner; the flag tells it apart from one whose owner is
    // gone.
    if (l.tied && !l.owner) continue;
    try {
      l.fn();
    } catch (const std::exception& e) {
      // A listener that throws a standard exception does not keep the later ones from running.
      Log::designerError(std::string("event hook listener: ") + e.what());
    }
  }
}

// Returns true only when the operation ran to its end. Whatever it throws is reported here and
// goes no further, which lets invoke() carry on with its next call.
bool callEntry(Component& component, const EntryInfo& entry, std::span<const Arg> args) {
  if (args.size() != entry.arity()) {
    // Callers decode one argument per parameter; a mismatch is a caller's fault, never UB.
    Log::designerError(component.describe() + ": operation " + entry.name + " takes " + describeParams(entry) +
                       ", was given " + std::to_string(args.size()) + " argument(s); the call was skipped");
    return false;
  }
  try {
    entry.call(component, args);
    return true;
  } catch (...) {
    World::reportHookError(component, ("operation " + entry.name).c_str());
    return false;
  }
}

bool callEntry(Component& component, const EntryInfo& entry, const Arg& arg) {
  // An operation without parameters drops the argument, so a caller with one value to offer can
  // use either form.
  if (entry.arity() == 0) return callEntry(component, entry, std::span<const Arg>());
  return callEntry(component, entry, std::span<const Arg>(&arg, 1));
}

// The operations of a scene object itself, as opposed to its components. Calls keep pointers to
// these rows, so the table is built once and never changed. A row's function may rely on its
// argument holding the listed kind, as std::get throws on another.
const std::vector<ObjectEntry>& objectEntries() {
  static const std::vector<ObjectEntry> entries = {
      {"SetActive", ArgKind::Bool, [](SceneObject& o, const Arg& a) { o.setActive(std::get<bool>(a)); }},
  };
  return entries;
}

const ObjectEntry* findObjectEntry(const std::string& name, ArgKind arg) {
  for (const ObjectEntry& e : objectEntries())
    if (e.name == name && e.arg == arg) return &e;
  return nullptr;
}

// Arguments ----------------------------------------------------------------------------------

namespace {
const char* referenceKey(ArgKind kind) {
  switch (kind) {
    case ArgKind::Object: return "object";
    case ArgKind::Transform: return "transform";
    case ArgKind::Component: return "component";
    case ArgKind::Asset: return "asset";
    default: return nullptr;
  }
}

// The key must stand alone and hold a string: {"object": "A"} passes, while {"object": "A", "x":
// 1} and {"object": 5} do not.
bool isSingleKey(const Json& j, const char* key) {
  return j.is_object() && j.size() == 1 && j.contains(key) && j[key].is_string();
}
}  // namespace

// Rates how well a JSON value suits a parameter: 2 for its natural form, 1 for an accepted
// conversion, 0 for no fit. The value 3 rates 2 for an int and 1 for a float, so an int overload
// wins; 3.5 rates 0 and 2. Null rates 2 for no parameter and 1 for a reference, which it leaves
// empty.
int argFit(const Json& j, ArgKind kind) {
  switch (kind) {
    case ArgKind::None: return j.is_null() ? 2 : 0;
    case ArgKind::Int: return j.is_number_integer() ? 2 : 0;
    case ArgKind::Float: return j.is_number_float() ? 2 : (j.is_number_integer() ? 1 : 0);
    case ArgKind::Bool: return j.is_boolean() ? 2 : 0;
    case ArgKind::String: return j.is_string() ? 2 : 0;
    case ArgKind::Object:
      return isSingleKey(j, "object") || isSingleKey(j, "template") ? 2 : (j.is_null() ? 1 : 0);
    case ArgKind::Transform: return isSingleKey(j, "transform") ? 2 : (j.is_null() ? 1 : 0);
    case ArgKind::Component: return isSingleKey(j, "component") ? 2 : (j.is_null() ? 1 : 0);
    // A bare string rates only 1, so an overload that takes text wins over one that takes an
    // asset; {"asset": path} asks for the asset.
    case ArgKind::Asset: return isSingleKey(j, "asset") ? 2 : (j.is_string() || j.is_null() ? 1 : 0);
  }
  return 0;
}

namespace {
// The one argument a list gives an entry of at most one parameter: null for none.
const Json* singleArg(const Json& args) {
  // Static because callers get its address. Otherwise the result points into `args`, which must
  // outlive its use; nullptr means more than one argument.
  static const Json none;
  if (args.empty()) return &none;
  return args.size() == 1 ? &args[0] : nullptr;
}
}  // namespace

// An empty list counts as one null here, so an operation taking a single reference can be called
// without an argument, while one taking an int cannot.
int argsFit(const Json& args, const EntryInfo& entry) {
  if (entry.arity() <= 1) {
    const Json* one = singleArg(args);
    return one ? argFit(*one, entry.arg) : 0;
  }
  if (args.size() != entry.arity()) return 0;
  int fit = 2;
  // The worst argument decides: [3, 3] rates 2 for (int, int) but min(2, 1) = 1 for (int, float),
  // and a single misfit makes the whole 0.
  for (size_t i = 0; i < args.size(); ++i) fit = std::min(fit, argFit(args[i], entry.params[i].kind));
  return fit;
}

const EntryInfo* chooseEntry(const std::vector<const EntryInfo*>& entries, const Json& args) {
  const EntryInfo* best = nullptr;
  int bestFit = 0;
  for (const EntryInfo* e : entries) {
    int fit = argsFit(args, *e);
    // Starting from 0 keeps out entries that do not fit, and the strict comparison gives a tie to
    // the entry listed first. Nothing fitting leaves nullptr.
    if (fit > bestFit) {
      best = e;
      bestFit = fit;
    }
  }
  return best;
}

const EntryInfo* chooseOverload(const std::vector<const EntryInfo*>& entries, const Json& j) {
  // Null becomes an empty list, which argsFit() rates for up to one parameter just as it would a
  // null argument.
  return chooseEntry(entries, j.is_null() ? Json::array() : Json::array({j}));
}

// Brings both spellings into one array and returns the problem as text, empty on success. "arg": 5
// gives [5], "arg": [1, 2] gives [[1, 2]], a single argument, and neither key gives []. `args` is
// left untouched when there is a problem.
std::string callArguments(const Json& call, Json& args) {
  bool one = call.contains("arg");
  bool many = call.contains("args");
  if (one && many) return "give either \"arg\" (one argument) or \"args\" (several), not both";
  if (many && !call["args"].is_array()) return "\"args\" is an array of arguments, got " + jsonTypeName(call["args"]);
  if (many)
    args = call["args"];
  else if (one)
    args = Json::array({call["arg"]});
  else
    args = Json::array();
  return "";
}

std::string entryForms(const std::vector<const EntryInfo*>& entries) {
  std::string forms;
  for (const EntryInfo* e : entries) forms += (forms.empty() ? "" : " or ") + describeParams(*e);
  return forms;
}

std::string givenForm(const Json& args) {
  // No argument is named as null, in line with how argsFit() treats it.
  if (args.empty()) return jsonTypeName(Json());
  std::string out;
  for (size_t i = 0; i < args.size(); ++i) out += (i == 0 ? "" : " and ") + jsonTypeName(args[i]);
  return out;
}

std::string describeParams(const EntryInfo& entry) {
  if (entry.params.empty()) return argKindName(ArgKind::None);
  std::string out;
  for (size_t i = 0; i < entry.params.size(); ++i) {
    // Commas up to the last name, which gets "and": three parameters read "A, B and C", two read
    // "A and B".
    if (i > 0) out += i + 1 == entry.params.size() ? " and " : ", ";
    out += argKindName(entry.params[i].kind);
  }
  return out;
}

// Expects the entry that chooseEntry() picked for these same arguments. The result has one Arg per
// parameter, as callEntry() demands.
std::vector<Arg> decodeArgs(const Json& args, const EntryInfo& entry, LoadContext& ctx) {
  std::vector<Arg> out;
  if (entry.arity() == 0) return out;
  if (entry.arity() == 1) {
    const Json* one = singleArg(args);
    // The dereference that follows counts on fail() not returning.
    if (!one) ctx.fail("operation " + entry.name + " takes one argument, got " + std::to_string(args.size()));
    out.push_back(decodeArg(*one, entry.arg, entry.argCppType, ctx));
    return out;
  }
  if (args.size() != entry.arity())
    ctx.fail("operation " + entry.name + " takes " + describeParams(entry) + ", got " + std::to_string(args.size()) +
             " argument(s)");
  for (size_t i = 0; i < args.size(); ++i)
    out.push_back(decodeArg(args[i], entry.params[i].kind, entry.params[i].cppType, ctx));
  return out;
}

// Makes the Arg alternative that belongs to `kind`. For an asset or a component, `cppType` says
// which class is wanted; the other kinds do not use it.
Arg decodeArg(const Json& j, ArgKind kind, std::type_index cppType, LoadContext& ctx) {
  switch (kind) {
    case ArgKind::None: return std::monostate{};
    case ArgKind::Int: {
      int v = 0;
      typeOf<int>().load(&v, j, ctx);
      return v;
    }
    case ArgKind::Float: {
      float v = 0;
      typeOf<float>().load(&v, j, ctx);
      return v;
    }
    case ArgKind::Bool: {
      bool v = false;
      typeOf<bool>().load(&v, j, ctx);
      return v;
    }
    case ArgKind::String: {
      std::string v;
      typeOf<std::string>().load(&v, j, ctx);
      return v;
    }
    default: break;
  }
  // Null is an empty reference, but still of the type the operation expects to find in the Arg.
  // The default case is the asset.
  if (j.is_null()) {
    switch (kind) {
      case ArgKind::Object: return Ref<SceneObject>();
      case ArgKind::Transform: return TransformRef();
      case ArgKind::Component: return Ref<Component>();
      default: return std::shared_ptr<Asset>();
    }
  }
  if (kind == ArgKind::Asset) {
    // Any other JSON shape has been ruled out by argFit(), which accepts a string or {"asset":
    // path} here.
    std::string path = j.is_string() ? j.get<std::string>() : j["asset"].get<std::string>();
    try {
      return AssetLibrary::instance().load(cppType, path);
    } catch (const AssetError& e) {
      ctx.fail(e.what());
    }
  }
  const char* key = referenceKey(kind);
  SceneObject* o = nullptr;
  // Only an object argument may name a template; transforms and components are found through an
  // object path.
  if (kind == ArgKind::Object && isSingleKey(j, "template")) {
    std::string name = j["template"].get<std::string>();
    // A context without a lookup function is treated like a name that was not found.
    o = ctx.findTemplate ? ctx.findTemplate(name) : nullptr;
    if (!o) ctx.fail("no template named '" + name + "'");
  } else {
    if (!isSingleKey(j, key)) ctx.fail(std::string("expected {\"") + key + "\": path} as the argument");
    std::string path = j[key].get<std::string>();
    o = ctx.findObject ? ctx.findObject(path) : nullptr;
    if (!o) ctx.fail("no object at '" + path + "'");
  }
  if (kind == ArgKind::Object) return Ref<SceneObject>(o);
  if (kind == ArgKind::Transform) return TransformRef(o);
  // The JSON path names the object; the parameter's own C++ type picks the component on it.
  const TypeInfo* t = findTypeInfo(cppType);
  Component* c = t ? o->getComponent(*t) : nullptr;
  if (!c) ctx.fail("'" + o->path() + "' has no " + (t ? t->name : std::string("such component")));
  return Ref<Component>(c);
}

// The field type: a JSON array of calls --------------------------------------------------------

namespace {

const Json kNoArgument;

class EventHookFieldType final : public FieldType {
 public:
  EventHookFieldType() : FieldType(FieldKind::EventHook, "event hook") {}

  void load(void* value, const Json& j, LoadContext& ctx) const override {
    auto* hook = static_cast<EventHook*>(value);
    // Replaces the designer's calls only; listeners added by code stay. Null then means a hook
    // without calls.
    hook->calls().clear();
    if (j.is_null()) return;
    if (!j.is_array()) ctx.fail("expected an event hook (an array of calls), got " + jsonTypeName(j));
    // Sized in full before any call is loaded, because loadCall() hands out pointers to the
    // elements, and growing the array step by step could move them.
    hook->calls().resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      LoadContext::Scope scope(ctx, LoadContext::Scope::Kind::Index, std::to_string(i));
      loadCall(hook->calls()[i], j[i], ctx);
    }
  }

  void dump(const void* value, Json& out) const override {
    out = Json::array();
    for (const EventHook::Call& c : static_cast<const EventHook*>(value)->calls()) {
      Json call;
      SceneObject* t = c.target.get();
      call["target"] = t ? Json(t->path()) : Json(nullptr);
      // Binding fills in the component type, so it is written even where the scene data left it
      // out.
      if (c.component) call["component"] = c.component->name;
      call["call"] = c.operation;
      out.push_back(std::move(call));
    }
  }

  void copy(void* dst, const void* src, const CloneMap& map) const override {
    auto& d = *static_cast<EventHook*>(dst);
    const auto& s = *static_cast<const EventHook*>(src);
    d.calls() = s.calls();
    // The plain copy still points at the source's objects. Those inside the cloned tree have a
    // copy and are swapped for it; references to anything outside keep their target.
    for (EventHook::Call& c : d.calls()) {
      if (EngineObject* copy = map.copyOf(c.target.id())) c.target = Ref<SceneObject>(static_cast<SceneObject*>(copy));
      for (Arg& arg : c.args) remapArg(arg, map);
    }
  }

  void* newValue() const override { return new EventHook(); }
  void deleteValue(void* v) const override { delete static_cast<EventHook*>(v); }

 private:
  // A reference into the cloned tree points at the copy.
  static void remapArg(Arg& arg, const CloneMap& map) {
    if (auto* r = std::get_if<Ref<SceneObject>>(&arg))
      if (EngineObject* copy = map.copyOf(r->id())) *r = Ref<SceneObject>(static_cast<SceneObject*>(copy));
    if (auto* r = std::get_if<TransformRef>(&arg))
      if (EngineObject* copy = map.copyOf(r->objectRef().id())) *r = TransformRef(static_cast<SceneObject*>(copy));
    if (auto* r = std::get_if<Ref<Component>>(&arg))
      if (EngineObject* copy = map.copyOf(r->id())) *r = Ref<Component>(static_cast<Component*>(copy));
  }

  static void loadCall(EventHook::Call& call, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) ctx.fail("expected a call {\"target\", \"call\", ...}, got " + jsonTypeName(j));
    // Unknown keys are refused so that a misspelled one, such as "agr", is reported instead of the
    // call running without its argument.
    for (auto it = j.begin(); it != j.end(); ++it)
      if (it.key() != "target" && it.key() != "component" && it.key() != "call" && it.key() != "arg" &&
          it.key() != "args")
        ctx.fail("a call has no key '" + it.key() + "' (target, component, call, arg, args)");
    if (!j.contains("target") || !j["target"].is_string()) ctx.fail("a call needs a \"target\" object path");
    if (!j.contains("call") || !j["call"].is_string()) ctx.fail("a call needs the name of the operation in \"call\"");
    call.targetPath = j["target"].get<std::string>();
    call.operation = j["call"].get<std::string>();
    Json args;
    if (std::string problem = callArguments(j, args); !problem.empty()) ctx.fail(problem);
    if (j.contains("component")) {
      if (!j["component"].is_string()) ctx.fail("\"component\" names a component type");
      std::string typeName = j["component"].get<std::string>();
      call.component = Registry::instance().find(typeName);
      if (!call.component || call.component->kind != TypeInfo::Kind::Component)
        ctx.fail("unknown component type '" + typeName + "'");
      // With the type named, the overload can be chosen before the target is known, so a wrong
      // operation or argument fails at once.
      bindEntry(call, *call.component, args, ctx);
    } else if (args.empty() && findObjectEntry(call.operation, ArgKind::None)) {
      call.objectEntry = findObjectEntry(call.operation, ArgKind::None);
    }
    EventHook::Call* slot = &call;
    // Targets and reference arguments are looked up in this step. It holds its own copy of `args`,
    // as the local one ends with loadCall(), and a pointer to the call, which must stay in place
    // until the step has run.
    ctx.resolveReference([slot, args, &ctx] {
      // Worked out inside the step so that it points into the step's own copy. With several
      // arguments it is nullptr, which passes over the object operations.
      const Json* single = args.empty() ? &kNoArgument : (args.size() == 1 ? &args[0] : nullptr);
      SceneObject* target = ctx.findObject ? ctx.findObject(slot->targetPath) : nullptr;
      if (!target) ctx.fail("the call '" + slot->operation + "' targets '" + slot->targetPath + "', which does not exist");
      slot->target = Ref<SceneObject>(target);
      if (!slot->component && !slot->objectEntry) {
        // No type named: an operation of the object itself, else of its first component
        // that has one by this name.
        for (const ObjectEntry& e : objectEntries())
          if (single && e.name == slot->operation && argFit(*single, e.arg) > 0) {
            slot->objectEntry = &e;
            break;
          }
        if (!slot->objectEntry) {
          for (auto& c : target->components()) {
            const TypeInfo* t = c->type();
            // The first component with an operation of this name is taken whether or not the
            // arguments fit it; bindEntry() then fails instead of trying a later component. Naming
            // the type in "component" avoids this.
            if (t && !t->findEntries(slot->operation).empty()) {
              slot->component = t;
              break;
            }
          }
          if (!slot->component)
            ctx.fail("'" + slot->targetPath + "' has no operation '" + slot->operation + "'");
          bindEntry(*slot, *slot->component, args, ctx);
        }
      }
      slot->args.clear();
      if (slot->objectEntry) {
        if (slot->objectEntry->arg != ArgKind::None)
          slot->args.push_back(decodeArg(single ? *single : kNoArgument, slot->objectEntry->arg, typeid(void), ctx));
      } else {
        // An entry is bound by now, either from the named type or from the search above.
        slot->args = decodeArgs(args, *slot->entry, ctx);
      }
    });
  }

  static void bindEntry(EventHook::Call& call, const TypeInfo& type, const Json& args, LoadContext& ctx) {
    auto entries = type.findEntries(call.operation);
    if (entries.empty()) ctx.fail(type.name + " has no operation '" + call.operation + "'");
    // The entry belongs to the type and is kept by pointer, so the registered type must outlive
    // the hook.
    call.entry = chooseEntry(entries, args);
    if (!call.entry) ctx.fail(type.name + "." + call.operation + " takes " + entryForms(entries) + ", got " + givenForm(args));
  }
};

}  // namespace

const FieldType& eventHookType() {
  static const EventHookFieldType type;
  return type;
}

}  // namespace hantu
