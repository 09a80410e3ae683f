/*
 * Turns C++ classes into run-time descriptions that JSON loading, component creation and calls by
 * name can work from. A macro defines a static registrar object; its constructor makes a TypeInfo,
 * passes it through a TypeBuilder to the block written after the macro, and hands the finished
 * result to the Registry. The builder wraps member pointers in lambdas that take void* or
 * Component&, so callers need not know the concrete class. ArgTraits and MethodParams turn a list
 * of Arg values into the typed parameters of an entry point.
 */
#pragma once
// The one place where a type declares its designer fields (with the game's own names), its
// static fields and its entry points.
//
//   HANTU_COMPONENT(GameSystem) {
//     t.field("UI_Selesai", &GameSystem::UI_Selesai);
//     t.field("DataScore", &GameSystem::DataScore);
//     t.staticField("NewGame", &GameSystem::NewGame);
//     t.entry("Info_TambahKoin", &GameSystem::Info_TambahKoin);
//   }
//
//   HANTU_RECORD(ListDMG) { t.field("Nama", &ListDMG::Nama); ... }
//   HANTU_ENUM(CamSet, Mode_TPS, Mode_FPS)
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Arg.h"
#include "platform/core/Component.h"
#include "platform/core/FieldType.h"

namespace hantu {

// A designer field: stored in the object (address) or behind a getter and setter (property).
struct FieldInfo {
  std::string name;
  const FieldType* type = nullptr;
  std::function<void*(void* owner)> address;  // empty for properties
  // Set for properties only; a stored field is dumped straight from its address.
  std::function<void(void* owner, Json& out)> get;
  // Empty for a read-only property, which loadFields() tests before calling it.
  std::function<void(void* owner, const Json& in, LoadContext& ctx)> set;
  // The presence of an address is the only mark of a stored field, so a property must leave it
  // empty.
  bool isProperty() const { return !address; }
  // Copied when an object is cloned; properties that only mirror state are not.
  bool cloned = true;
};

struct StaticFieldInfo {
  std::string name;
  const FieldType* type = nullptr;
  // The static variable itself, so no owner is needed to read or restore it.
  void* address = nullptr;
  std::shared_ptr<void> initial;  // snapshot taken at registration, for resetStatics()
};

// One parameter of an entry point.
struct EntryParam {
  ArgKind kind = ArgKind::None;
  // The component type of a Component parameter, the asset kind of an Asset parameter.
  std::type_index cppType = typeid(void);
};

struct EntryInfo {
  std::string name;
  // Every parameter, in order; empty for an entry point that takes none.
  std::vector<EntryParam> params;
  // The first parameter, or None: what one-argument callers (animation events, buttons) test.
  ArgKind arg = ArgKind::None;
  // Repeats the first parameter's cppType; typeid(void) unless that parameter is a component or an
  // asset.
  std::type_index argCppType = typeid(void);
  // Receives exactly one argument per parameter.
  std::function<void(Component&, std::span<const Arg>)> call;

  size_t arity() const { return params.size(); }
};

// One registered class or record. It is complete when it enters the Registry; the lookups hand out
// pointers into its vectors, so adding to them later could leave those pointers dangling.
struct TypeInfo {
  enum class Kind { Component, Record };

  std::string name;
  Kind kind = Kind::Component;
  std::type_index type = typeid(void);
  // A cache that baseInfo() fills. Read it through baseInfo(), as it is null until the first
  // successful lookup.
  const TypeInfo* base = nullptr;
  std::function<std::type_index()> baseType;  // resolved lazily: registration order is free
  std::vector<FieldInfo> fields;
  std::vector<StaticFieldInfo> statics;
  std::vector<EntryInfo> entries;
  // Hook bits or-ed together; stays 0 for records.
  uint32_t hooks = 0;
  // Left empty for an abstract class or one without a default constructor, so test it before
  // calling.
  std::function<std::unique_ptr<Component>()> create;  // components only
  // Also true for objects of classes derived from the type.
  std::function<bool(const Component&)> isInstance;    // components only
  // The void* loses its type, so a record made here must be freed by deleteRecord of the same
  // TypeInfo.
  std::function<void*()> newRecord;                    // records only
  std::function<void(void*)> deleteRecord;

  const TypeInfo* baseInfo() const;
  // Own fields after the base's.
  std::vector<const FieldInfo*> allFields() const;
  const FieldInfo* findField(const std::string& n) const;
  const StaticFieldInfo* findStatic(const std::string& n) const;
  // Entries by name, own first, then the base's; all overloads.
  std::vector<const EntryInfo*> findEntries(const std::string& n) const;
  // True for the type itself and for each base above it. Compares addresses, which works because
  // the Registry keeps one TypeInfo per name.
  bool isA(const TypeInfo& other) const;
};

// Owns the descriptions and indexes them twice. Nothing is removed once added, so a TypeInfo
// pointer from find() stays good as long as the Registry lives.
class Registry {
 public:
  static Registry& instance();

  void add(std::unique_ptr<TypeInfo> info);
  const TypeInfo* find(const std::string& name) const;
  const TypeInfo* find(std::type_index type) const;
  const std::vector<std::unique_ptr<TypeInfo>>& types() const { return types_; }
  // Restores every registered static field to its value at registration.
  void resetStatics();

 private:
  // Held by unique_ptr so that a description keeps its address when the vector grows; both maps
  // point to these objects.
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, const TypeInfo*> byName_;
  std::unordered_map<std::type_index, const TypeInfo*> byType_;
};

// Hooks a class overrides, found at compile time: &T::update names Component::update unless
// T (or a base between) declares its own.
enum Hook : uint32_t {
  HookStart = 1 << 0,
  HookUpdate = 1 << 1,
  HookLateUpdate = 1 << 2,
  HookFixedUpdate = 1 << 3,
  HookContacts = 1 << 4,  // any trigger or collision hook; physics skips objects without one
};

// The type of &T::start names the class that declares start, so it equals Component's own type
// when nothing below overrides it. A class overriding start and fixedUpdate gets 1 | 8 = 9. Each
// hook must be accessible and not overloaded in T, or taking its address does not compile.
template <class T>
constexpr uint32_t overriddenHooks() {
  uint32_t m = 0;
  if constexpr (!std::is_same_v<decltype(&T::start), decltype(&Component::start)>) m |= HookStart;
  if constexpr (!std::is_same_v<decltype(&T::update), decltype(&Component::update)>) m |= HookUpdate;
  if constexpr (!std::is_same_v<decltype(&T::lateUpdate), decltype(&Component::lateUpdate)>)
    m |= HookLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), decltype(&Component::fixedUpdate)>)
    m |= HookFixedUpdate;
  // The six contact hooks share one bit: overriding onTriggerExit alone is enough to set it.
  if constexpr (!std::is_same_v<decltype(&T::onTriggerEnter), decltype(&Component::onTriggerEnter)> ||
                !std::is_same_v<decltype(&T::onTriggerStay), decltype(&Component::onTriggerStay)> ||
                !std::is_same_v<decltype(&T::onTriggerExit), decltype(&Component::onTriggerExit)> ||
                !std::is_same_v<decltype(&T::onCollisionEnter), decltype(&Component::onCollisionEnter)> ||
                !std::is_same_v<decltype(&T::onCollisionStay), decltype(&Component::onCollisionStay)> ||
                !std::is_same_v<decltype(&T::onCollisionExit), decltype(&Component::onCollisionExit)>)
    m |= HookContacts;
  return m;
}

// Argument conversion for entry points -----------------------------------------------------

template <class A>
struct ArgTraits;
template <>
struct ArgTraits<void> {
  static constexpr ArgKind kind = ArgKind::None;
};
// std::get asks for the exact type and converts nothing, so an Arg holding an int does not serve a
// float parameter; it throws instead. A parameter type without a specialisation stops at compile
// time, because the primary template has no definition.
template <>
struct ArgTraits<int> {
  static constexpr ArgKind kind = ArgKind::Int;
  static int from(const Arg& a) { return std::get<int>(a); }
};
template <>
struct ArgTraits<float> {
  static constexpr ArgKind kind = ArgKind::Float;
  static float from(const Arg& a) { return std::get<float>(a); }
};
template <>
struct ArgTraits<bool> {
  static constexpr ArgKind kind = ArgKind::Bool;
  static bool from(const Arg& a) { return std::get<bool>(a); }
};
template <>
struct ArgTraits<std::string> {
  static constexpr ArgKind kind = ArgKind::String;
  static std::string from(const Arg& a) { return std::get<std::string>(a); }
};
template <>
struct ArgTraits<Ref<SceneObject>> {
  static constexpr ArgKind kind = ArgKind::Object;
  static Ref<SceneObject> from(const Arg& a) { return std::get<Ref<SceneObject>>(a); }
};
template <>
struct ArgTraits<SceneObject*> {
  static constexpr ArgKind kind = ArgKind::Object;
  static SceneObject* from(const Arg& a) { return std::get<Ref<SceneObject>>(a).get(); }
};
template <>
struct ArgTraits<TransformRef> {
  static constexpr ArgKind kind = ArgKind::Transform;
  static TransformRef from(const Arg& a) { return std::get<TransformRef>(a); }
};
template <>
struct ArgTraits<Transform*> {
  static constexpr ArgKind kind = ArgKind::Transform;
  static Transform* from(const Arg& a) { return std::get<TransformRef>(a).get(); }
};
// The full specialisation for Ref<SceneObject> wins over this one, which leaves component types
// for C. The Arg carries a Ref<Component>; if that component is not a C, dynamic_cast gives null
// and the method receives a Ref made from null rather than an error.
template <class C>
struct ArgTraits<Ref<C>> {
  static constexpr ArgKind kind = ArgKind::Component;
  static Ref<C> from(const Arg& a) {
    Component* c = std::get<Ref<Component>>(a).get();
    return Ref<C>(dynamic_cast<C*>(c));
  }
};
// SceneObject* and Transform* have their own specialisations, so other pointer types land here and
// the assertion rejects those that are not components. A component of the wrong class arrives as
// nullptr.
template <class C>
struct ArgTraits<C*> {
  static_assert(std::is_base_of_v<Component, C>, "pointer arguments are components or objects");
  static constexpr ArgKind kind = ArgKind::Component;
  static C* from(const Arg& a) { return dynamic_cast<C*>(std::get<Ref<Component>>(a).get()); }
};
// An asset of another class arrives as an empty shared_ptr, so the method has to allow for null.
template <class A>
struct ArgTraits<std::shared_ptr<A>> {
  static constexpr ArgKind kind = ArgKind::Asset;
  static std::shared_ptr<A> from(const Arg& a) {
    return std::dynamic_pointer_cast<A>(std::get<std::shared_ptr<Asset>>(a));
  }
};

// Reduces a parameter to the plain type ArgTraits is keyed on: const std::string& becomes
// std::string, while C* stays a pointer.
template <class A>
using ArgType = std::remove_cvref_t<A>;

// Recovers the parameter types from a method pointer. The tuple serves as a type list only and
// keeps references as declared, so invokeWith strips them itself.
template <class M>
struct MethodParams;
template <class R, class Owner, class... A>
struct MethodParams<R (Owner::*)(A...)> {
  using Types = std::tuple<A...>;
};

// Builders ---------------------------------------------------------------------------------

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // The member must be declared in T itself, as &T::x has the type of the declaring class;
  // inherited fields come through base<B>().
  template <class M>
  TypeBuilder& field(std::string name, M T::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.type = &typeOf<M>();
    // The cast from void* adjusts nothing, so owner must be the address of a T. A base's field is
    // reached with the base's own lambda on the same pointer, so the base has to share T's
    // address.
    f.address = [member](void* owner) -> void* { return &(static_cast<T*>(owner)->*member); };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // A value behind a getter and setter (a label's text, a slider's value).
  template <class V, class Owner>
  TypeBuilder& property(std::string name, V (Owner::*getter)() const, void (Owner::*setter)(V)) {
    return propertyImpl<ArgType<V>>(std::move(name), getter, setter);
  }
  // The overloads let getter and setter each pass by value or by const reference: a getter
  // returning const std::string& with a setter taking std::string picks the last one. Owner is
  // deduced apart from T so that methods inherited from a base can be given too.
  template <class V, class Owner>
  TypeBuilder& property(std::string name, const V& (Owner::*getter)() const,
                        void (Owner::*setter)(const V&)) {
    return propertyImpl<ArgType<V>>(std::move(name), getter, setter);
  }
  template <class V, class Owner>
  TypeBuilder& property(std::string name, V (Owner::*getter)() const, void (Owner::*setter)(const V&)) {
    return propertyImpl<ArgType<V>>(std::move(name), getter, setter);
  }
  template <class V, class Owner>
  TypeBuilder& property(std::string name, const V& (Owner::*getter)() const, void (Owner::*setter)(V)) {
    return propertyImpl<ArgType<V>>(std::move(name), getter, setter);
  }
  // A property that only reads.
  template <class V, class Owner>
  TypeBuilder& readOnly(std::string name, V (Owner::*getter)() const) {
    using Value = ArgType<V>;
    // address and set both stay empty: the first makes it a property, the second makes
    // loadFields() refuse it. dumpFields() still writes it.
    FieldInfo f;
    f.name = std::move(name);
    f.type = &typeOf<Value>();
    f.cloned = false;
    const FieldType* type = f.type;
    f.get = [getter, type](void* owner, Json& out) {
      Value v = (static_cast<T*>(owner)->*getter)();
      type->dump(&v, out);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  template <class S>
  TypeBuilder& staticField(std::string name, S* address) {
    StaticFieldInfo s;
    s.name = std::move(name);
    s.type = &typeOf<S>();
    s.address = address;
    // The snapshot is what the variable holds when the registrar runs, so a static with a run-time
    // initialiser must be defined above the registration in the same source file. The deleter
    // casts back to S because the pointer is held as void.
    s.initial = std::shared_ptr<void>(new S(*address), [](void* p) { delete static_cast<S*>(p); });
    info_.statics.push_back(std::move(s));
    return *this;
  }

  // An entry point with any number of parameters of the kinds ArgTraits knows. Hooks and the
  // runner pass one argument with "arg" and several with "args".
  template <class R, class Owner, class... A>
  TypeBuilder& entry(std::string name, R (Owner::*method)(A...)) {
    EntryInfo e;
    e.name = std::move(name);
    // The pack expands in declaration order: a method taking (int, const std::string&) gives
    // params {Int, String}, and arg becomes Int.
    e.params = {paramOf<ArgType<A>>()...};
    if (!e.params.empty()) {
      e.arg = e.params[0].kind;
      e.argCppType = e.params[0].cppType;
    }
    // The cast is unchecked: the caller must pass a component that is a T, and at least as many
    // arguments as params has entries. The method's return value is dropped.
    e.call = [method](Component& c, std::span<const Arg> args) {
      invokeWith(static_cast<T&>(c), method, args, std::index_sequence_for<A...>{});
    };
    info_.entries.push_back(std::move(e));
    return *this;
  }

  template <class B>
  TypeBuilder& base() {
    static_assert(std::is_base_of_v<B, T>);
    // Stores only how to name B, not its TypeInfo, so B may be registered later. Until it is,
    // lookups see T's own members alone.
    info_.baseType = [] { return std::type_index(typeid(B)); };
    return *this;
  }

 private:
  // Keeps typeid(void) as cppType for plain values. For components and assets it records the class
  // inside the pointer or Ref, so Ref<C> and C* describe the same parameter.
  template <class Plain>
  static EntryParam paramOf() {
    EntryParam p;
    p.kind = ArgTraits<Plain>::kind;
    if constexpr (ArgTraits<Plain>::kind == ArgKind::Component) {
      if constexpr (IsRef<Plain>::value)
        p.cppType = typeid(typename IsRef<Plain>::Target);
      else
        p.cppType = typeid(std::remove_pointer_t<Plain>);
    }
    if constexpr (ArgTraits<Plain>::kind == ArgKind::Asset) p.cppType = typeid(typename IsSharedPtr<Plain>::Target);
    return p;
  }

  // The index pack pairs args[I] with the I-th parameter type, so two parameters become
  // from(args[0]), from(args[1]). args is unused when the pack is empty. The converted values are
  // temporaries, so a method with a non-const reference parameter does not compile.
  template <class M, size_t... I>
  static void invokeWith(T& owner, M method, [[maybe_unused]] std::span<const Arg> args, std::index_sequence<I...>) {
    using Params = typename MethodParams<M>::Types;
    (owner.*method)(ArgTraits<ArgType<std::tuple_element_t<I, Params>>>::from(args[I])...);
  }

  template <class Value, class G, class S>
  TypeBuilder& propertyImpl(std::string name, G getter, S setter) {
    FieldInfo f;
    f.name = std::move(name);
    f.type = &typeOf<Value>();
    const FieldType* type = f.type;
    // Captures the type pointer rather than f, which is a local about to be moved into the list.
    f.get = [getter, type](void* owner, Json& out) {
      Value v = (static_cast<T*>(owner)->*getter)();
      type->dump(&v, out);
    };
    f.set = [setter, type](void* owner, const Json& in, LoadContext& ctx) {
      // Loading goes into a fresh Value, not the current one, so parts the JSON omits do not carry
      // over from the object. The setter runs only after load returns, so a load that throws
      // leaves the property untouched.
      Value v{};
      type->load(&v, in, ctx);
      (static_cast<T*>(owner)->*setter)(v);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  TypeInfo& info_;
};

// Builds a component's TypeInfo during static initialisation. describe() runs before add(), so the
// Registry receives a filled description.
template <class T>
struct ComponentRegistrar {
  ComponentRegistrar(const char* name, void (*describe)(TypeBuilder<T>&)) {
    static_assert(std::is_base_of_v<Component, T>);
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->kind = TypeInfo::Kind::Component;
    info->type = typeid(T);
    info->hooks = overriddenHooks<T>();
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
      info->create = [] { return std::unique_ptr<Component>(new T()); };
    info->isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    TypeBuilder<T> builder(*info);
    describe(builder);
    Registry::instance().add(std::move(info));
  }
};

// The record counterpart: T must be default constructible, and create and isInstance stay empty,
// which is why users of a TypeInfo test them first.
template <class T>
struct RecordRegistrar {
  RecordRegistrar(const char* name, void (*describe)(TypeBuilder<T>&)) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->kind = TypeInfo::Kind::Record;
    info->type = typeid(T);
    info->newRecord = [] { return static_cast<void*>(new T()); };
    info->deleteRecord = [](void* p) { delete static_cast<T*>(p); };
    TypeBuilder<T> builder(*info);
    describe(builder);
    Registry::instance().add(std::move(info));
  }
};

// Receives the enumerators as one string, such as "Mode_TPS, Mode_FPS".
struct EnumRegistrar {
  EnumRegistrar(EnumNames& names, const char* typeName, const char* list);
};

// Loads every key of `json` into the fields of `owner` (a component or a record); an unknown
// key fails the load. Keys in `reserved` belong to the caller ("type", "enabled").
void loadFields(const TypeInfo& type, void* owner, const Json& json, LoadContext& ctx,
                const std::vector<std::string>& reserved);
// The reverse of loadFields(), with read-only properties included; what it writes for those cannot
// be loaded back.
void dumpFields(const TypeInfo& type, void* owner, Json& out);

}  // namespace hantu

// Two levels are needed because ## does not expand its operands: the outer macro expands __LINE__
// to a number before the inner one pastes it.
#define HANTU_CONCAT_INNER(a, b) a##b
#define HANTU_CONCAT(a, b) HANTU_CONCAT_INNER(a, b)

// Declares the describe function, defines the registrar that calls it, and ends on the function's
// opening line, so the braces the user writes become its body with t as the builder. Class is
// pasted into both names and so must be a single identifier.
#define HANTU_COMPONENT_NAMED(Class, Name)                                              \
  static void HANTU_CONCAT(hantuDescribe_, Class)(::hantu::TypeBuilder<Class>&);          \
  static const ::hantu::ComponentRegistrar<Class> HANTU_CONCAT(hantuRegistrar_, Class)(   \
      Name, &HANTU_CONCAT(hantuDescribe_, Class));                                       \
  static void HANTU_CONCAT(hantuDescribe_, Class)([[maybe_unused]] ::hantu::TypeBuilder<Class> & t)
#define HANTU_COMPONENT(Class) HANTU_COMPONENT_NAMED(Class, #Class)

// Id takes the place of Class in the pasted names, so that Class may be a qualified name such as
// Outer::Inner.
#define HANTU_RECORD_NAMED(Class, Id, Name)                                             \
  static void HANTU_CONCAT(hantuDescribe_, Id)(::hantu::TypeBuilder<Class>&);             \
  static const ::hantu::RecordRegistrar<Class> HANTU_CONCAT(hantuRegistrar_, Id)(         \
      Name, &HANTU_CONCAT(hantuDescribe_, Id));                                          \
  static void HANTU_CONCAT(hantuDescribe_, Id)([[maybe_unused]] ::hantu::TypeBuilder<Class> & t)
#define HANTU_RECORD(Class) HANTU_RECORD_NAMED(Class, Class, #Class)

// Pastes __LINE__ into the name so that one source file can register several enums. #__VA_ARGS__
// turns the whole list, commas included, into one string.
#define HANTU_ENUM(Enum, ...)                                                           \
  static const ::hantu::EnumRegistrar HANTU_CONCAT(hantuEnum_, __LINE__)(               \
      ::hantu::enumNames<Enum>(), #Enum, #__VA_ARGS__)
