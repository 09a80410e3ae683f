/*
 * Gives each supported C++ type one shared FieldType object that acts on values of that type
 * through void pointers. typeOf<T>() picks the class at compile time, and containers call it again
 * for their elements, so a nested type becomes a chain of descriptions. The classes ending in Base
 * hold what can be done without knowing T; the templates under them supply the casts, allocation
 * and deletion. A description stores nothing about a particular value, so the value is passed in
 * on every call, and one of the wrong type is not detected.
 */
#pragma once
// How the engine reads, writes, copies and walks a designer field of any C++ type, without
// knowing the type: scene loading, cloning, event hooks, validation and the runner all go
// through these descriptions. Headers only see the JSON forward declarations, so component
// files stay quick to compile.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Arg.h"
#include "platform/core/Asset.h"
#include "platform/core/Handle.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec.h"

namespace hantu {

using Json = nlohmann::json;

class Component;
class EventHook;
class LoadContext;
class SceneObject;
struct TypeInfo;

// Maps originals to their copies while a subtree is cloned, so that references inside the
// subtree point at the copies.
class CloneMap {
 public:
  // Keyed by slot index alone, so a later original from the same slot replaces the earlier entry.
  // The whole id is stored beside the copy for copyOf() to compare.
  void add(EngineObject& original, EngineObject& copy) { map_[original.id().index] = {original.id(), &copy}; }
  // Slots are reused, so a matching index is not enough: with {7, 2} added, a field still holding
  // {7, 1} finds the entry, fails the comparison and gets nullptr. An id that was never added,
  // such as one outside the subtree, gives nullptr too.
  EngineObject* copyOf(ObjectId id) const {
    auto it = map_.find(id.index);
    return it != map_.end() && it->second.first == id ? it->second.second : nullptr;
  }

 private:
  std::unordered_map<uint32_t, std::pair<ObjectId, EngineObject*>> map_;
};

// Coarser than the C++ type: every enum is Enum, and std::vector and std::array are both Array.
enum class FieldKind {
  Int, Float, Bool, String, Enum, Vec2, Vec3, Vec4, Color, Quat,
  Array, Record, ObjectRef, TransformRef, ComponentRef, AssetRef, EventHook,
};

class FieldType {
 public:
  FieldType(FieldKind kind, std::string name) : kind_(kind), name_(std::move(name)) {}
  virtual ~FieldType() = default;

  FieldKind kind() const { return kind_; }
  // For messages: "int", "list of ListDMG", "reference to TombolSkill".
  virtual std::string name() const { return name_; }

  virtual void load(void* value, const Json& json, LoadContext& ctx) const = 0;
  virtual void dump(const void* value, Json& out) const = 0;
  // dst must already be a constructed value, because the copies defined in this header assign to
  // it. Both pointers must be of the described type.
  virtual void copy(void* dst, const void* src, const CloneMap& map) const = 0;
  // The caller owns the result and must return it to deleteValue() of the same description, which
  // casts it back to the real type before deleting.
  virtual void* newValue() const = 0;
  virtual void deleteValue(void* value) const = 0;

  // Arrays and lists.
  virtual size_t size(const void*) const { return 0; }
  virtual void* element(void*, size_t) const { return nullptr; }
  virtual const FieldType* elementType() const { return nullptr; }
  // Records.
  virtual const TypeInfo* record() const { return nullptr; }
  // References: what the value points at now (nullptr when none).
  virtual EngineObject* referent(const void*) const { return nullptr; }
  virtual const TypeInfo* referencedType() const { return nullptr; }

 private:
  FieldKind kind_;
  std::string name_;
};

template <class T>
const FieldType& typeOf();

// Plain values ------------------------------------------------------------------------------

template <class T>
class ValueFieldType : public FieldType {
 public:
  using FieldType::FieldType;
  void copy(void* dst, const void* src, const CloneMap&) const override {
    *static_cast<T*>(dst) = *static_cast<const T*>(src);
  }
  // The braces value-initialise, so a new int is 0 and a new bool is false rather than
  // indeterminate.
  void* newValue() const override { return new T{}; }
  void deleteValue(void* v) const override { delete static_cast<T*>(v); }
};

// Defined in FieldType.cpp for each basic type.
template <class T>
const FieldType& basicType();

// Enumerations: loaded by name or number.
class EnumNames {
 public:
  std::vector<std::pair<std::string, int>> values;
  std::string typeName;
  const std::pair<std::string, int>* byName(const std::string& n) const;
  const std::pair<std::string, int>* byValue(int v) const;
};

// One table per enum type, created on first use, so it can be filled during static initialisation
// whatever the order. The caller gets the table itself and not a copy; EnumFieldType<E> refers to
// the same one.
template <class E>
EnumNames& enumNames() {
  static EnumNames names;
  return names;
}

class EnumFieldTypeBase : public FieldType {
 public:
  explicit EnumFieldTypeBase(const EnumNames& names) : FieldType(FieldKind::Enum, "enum"), names_(names) {}
  // Read from the table on each call, so a typeName set after the description was built still
  // shows up.
  std::string name() const override { return names_.typeName.empty() ? "enumeration" : names_.typeName; }
  void load(void* value, const Json& json, LoadContext& ctx) const override;
  void dump(const void* value, Json& out) const override;

 protected:
  virtual int get(const void*) const = 0;
  virtual void set(void*, int) const = 0;
  const EnumNames& names_;
};

template <class E>
class EnumFieldType final : public EnumFieldTypeBase {
 public:
  EnumFieldType() : EnumFieldTypeBase(enumNames<E>()) {}
  void copy(void* dst, const void* src, const CloneMap&) const override { *static_cast<E*>(dst) = *static_cast<const E*>(src); }
  // This is the enumerator with value 0, or an unnamed value if the enum has no zero.
  void* newValue() const override { return new E{}; }
  void deleteValue(void* v) const override { delete static_cast<E*>(v); }

 protected:
  int get(const void* v) const override { return static_cast<int>(*static_cast<const E*>(v)); }
  // The write goes through E and not int, so an enum stored in one byte changes only that byte and
  // leaves its neighbours in the struct alone. Nothing here checks that x is a listed value.
  void set(void* v, int x) const override { *static_cast<E*>(v) = static_cast<E>(x); }
};

// Arrays and lists ---------------------------------------------------------------------------

class ArrayFieldTypeBase : public FieldType {
 public:
  // The element description is kept by reference and must outlive this one; those from typeOf()
  // are statics.
  ArrayFieldTypeBase(const FieldType& element, int fixedSize)
      : FieldType(FieldKind::Array, "list"), element_(element), fixedSize_(fixedSize) {}
  // Builds the name from the inside out: a vector of vectors reads "list of list of " followed by
  // the innermost name.
  std::string name() const override { return "list of " + element_.name(); }
  const FieldType* elementType() const override { return &element_; }
  void load(void* value, const Json& json, LoadContext& ctx) const override;
  void dump(const void* value, Json& out) const override;
  void copy(void* dst, const void* src, const CloneMap& map) const override;

 protected:
  // The shared code sees elements only through size(), element() and this call. It is a request: a
  // fixed array ignores it, so size() afterwards is what counts.
  virtual void resize(void* value, size_t n) const = 0;
  const FieldType& element_;
  int fixedSize_;  // -1 for a list that grows
};

template <class T>
class VectorFieldType final : public ArrayFieldTypeBase {
 public:
  // Asking for the element type here recurses at run time. A struct that holds a vector of itself
  // still ends, because RecordFieldType keeps only the struct's type_index and does not visit its
  // fields when constructed.
  VectorFieldType() : ArrayFieldTypeBase(typeOf<T>(), -1) {}
  size_t size(const void* v) const override { return static_cast<const std::vector<T>*>(v)->size(); }
  // The index is not checked and must be below size(). The pointer goes stale when resize()
  // reallocates the vector. A std::vector<bool> cannot be described, since its packed bits have no
  // address to return.
  void* element(void* v, size_t i) const override { return &(*static_cast<std::vector<T>*>(v))[i]; }
  void* newValue() const override { return new std::vector<T>(); }
  void deleteValue(void* v) const override { delete static_cast<std::vector<T>*>(v); }

 protected:
  // Shrinking destroys the tail; growing keeps the existing elements and value-initialises the new
  // ones.
  void resize(void* v, size_t n) const override { static_cast<std::vector<T>*>(v)->resize(n); }
};

template <class T, size_t N>
class StdArrayFieldType final : public ArrayFieldTypeBase {
 public:
  // A std::array<float, 3> passes 3 as the fixed size, where a vector passes -1.
  StdArrayFieldType() : ArrayFieldTypeBase(typeOf<T>(), static_cast<int>(N)) {}
  size_t size(const void*) const override { return N; }
  void* element(void* v, size_t i) const override { return &(*static_cast<std::array<T, N>*>(v))[i]; }
  void* newValue() const override { return new std::array<T, N>(); }
  void deleteValue(void* v) const override { delete static_cast<std::array<T, N>*>(v); }

 protected:
  void resize(void*, size_t) const override {}
};

// Records: plain structs whose fields are registered with HANTU_RECORD -----------------------

const TypeInfo* findTypeInfo(std::type_index type);

class RecordFieldTypeBase : public FieldType {
 public:
  // Only the type_index is taken, with no lookup, so a description can be built before the
  // struct's fields are registered.
  RecordFieldTypeBase(std::type_index type, std::string cppName)
      : FieldType(FieldKind::Record, std::move(cppName)), type_(type) {}
  const TypeInfo* record() const override;
  std::string name() const override;
  void load(void* value, const Json& json, LoadContext& ctx) const override;
  void dump(const void* value, Json& out) const override;
  void copy(void* dst, const void* src, const CloneMap& map) const override;

 private:
  std::type_index type_;
  // Mutable so that the const methods can set it on a description that typeOf() hands out as
  // const.
  mutable const TypeInfo* info_ = nullptr;
};

template <class T>
class RecordFieldType final : public RecordFieldTypeBase {
 public:
  // The text of typeid().name() depends on the compiler and is mangled on GCC and Clang, so it
  // need not match the name in the source.
  RecordFieldType() : RecordFieldTypeBase(typeid(T), typeid(T).name()) {}
  void* newValue() const override { return new T{}; }
  void deleteValue(void* v) const override { delete static_cast<T*>(v); }
};

// References --------------------------------------------------------------------------------

class ObjectRefFieldType final : public FieldType {
 public:
  ObjectRefFieldType() : FieldType(FieldKind::ObjectRef, "reference to a scene object") {}
  void load(void* value, const Json& json, LoadContext& ctx) const override;
  void dump(const void* value, Json& out) const override;
  void copy(void* dst, const void* src, const CloneMap& map) const override;
  // SceneObject is only declared at this point. That is enough, because a Ref stores just an
  // ObjectId and creating or deleting one never touches the object.
  void* newValue() const override { return new Ref<SceneObject>(); }
  void deleteValue(void* v) const override { delete static_cast<Ref<SceneObject>*>(v); }
  EngineObject* referent(const void* v) const override;
};

class TransformRefFieldType final : public FieldType {
 public:
  TransformRefFieldType() : FieldType(FieldKind::TransformRef, "reference to a transform") {}
  void load(void* value, const Json& json, LoadContext& ctx) const override;
  void dump(const void* value, Json& out) const override;
  void copy(void* dst, const void* src, const CloneMap& map) const override;
  void* newValue() const override { return new TransformRef(); }
  void deleteValue(void* v) const override { delete static_cast<TransformRef*>(v); }
  EngineObject* referent(const void* v) const override;
};

class ComponentRefFieldTypeBase : public FieldType {
 public:
  ComponentRefFieldTypeBase(std::type_index type)
      : FieldType(FieldKind::ComponentRef, "reference to a component"), type_(type) {}
  std::string name() const override;
  // Looked up on each call and not stored, so the description may exist before the component type
  // is registered.
  const TypeInfo* referencedType() const override { return findTypeInfo(type_); }
  void load(void* value, const Json& json, LoadContext& ctx) const override;
  void dump(const void* value, Json& out) const override;
  void copy(void* dst, const void* src, const CloneMap& map) const override;
  EngineObject* referent(const void* v) const override;

 protected:
  // Every Ref<T> has the layout of an ObjectId, whatever T is.
  static ObjectId& idOf(void* v) { return *static_cast<ObjectId*>(v); }
  // This holds while id_ is the only data member of Ref and Ref has no virtual functions. It lets
  // the base class read and write the id without knowing T.
  static const ObjectId& idOf(const void* v) { return *static_cast<const ObjectId*>(v); }
  std::type_index type_;
};

template <class T>
class ComponentRefFieldType final : public ComponentRefFieldTypeBase {
 public:
  ComponentRefFieldType() : ComponentRefFieldTypeBase(typeid(T)) {}
  void* newValue() const override { return new Ref<T>(); }
  void deleteValue(void* v) const override { delete static_cast<Ref<T>*>(v); }
};

class AssetRefFieldTypeBase : public FieldType {
 public:
  explicit AssetRefFieldTypeBase(std::type_index type)
      : FieldType(FieldKind::AssetRef, "asset"), type_(type) {}
  std::string name() const override;
  void load(void* value, const Json& json, LoadContext& ctx) const override;
  void dump(const void* value, Json& out) const override;
  std::type_index assetType() const { return type_; }
  // Data assets: the record type of their fields, and the record inside the value (nullptr
  // when the value is none or the kind is not a data asset).
  const TypeInfo* record() const override;
  void* assetRecord(const void* value) const;

 protected:
  std::shared_ptr<Asset> loadInline(const Json& json, LoadContext& ctx) const;
  // Typed access has to go through set() and get(): a shared_ptr<T> cannot be reinterpreted as a
  // shared_ptr<Asset>, even though T derives from Asset.
  virtual void set(void* value, std::shared_ptr<Asset> asset) const = 0;
  virtual const Asset* get(const void* value) const = 0;
  std::type_index type_;
};

template <class T>
class AssetRefFieldType final : public AssetRefFieldTypeBase {
 public:
  AssetRefFieldType() : AssetRefFieldTypeBase(typeid(T)) {}
  // Copies the pointer and not the asset, so a clone shares the asset with its original and keeps
  // it alive. The map is not needed because assets are not part of the cloned subtree.
  void copy(void* dst, const void* src, const CloneMap&) const override {
    *static_cast<std::shared_ptr<T>*>(dst) = *static_cast<const std::shared_ptr<T>*>(src);
  }
  void* newValue() const override { return new std::shared_ptr<T>(); }
  void deleteValue(void* v) const override { delete static_cast<std::shared_ptr<T>*>(v); }

 protected:
  // The cast is not checked at run time: the asset must really be a T or derive from it. A null
  // pointer stays null and clears the field.
  void set(void* v, std::shared_ptr<Asset> a) const override {
    *static_cast<std::shared_ptr<T>*>(v) = std::static_pointer_cast<T>(std::move(a));
  }
  // The result is borrowed and lasts only while some shared_ptr still owns the asset.
  const Asset* get(const void* v) const override { return static_cast<const std::shared_ptr<T>*>(v)->get(); }
};

// An ordinary function, because EventHook is only declared in this header.
const FieldType& eventHookType();

// typeOf<T>() -------------------------------------------------------------------------------

template <class T>
struct IsStdVector : std::false_type {};
// Matches only vectors with the default allocator; one with another allocator would fall through
// to the record branch of typeOf().
template <class T>
struct IsStdVector<std::vector<T>> : std::true_type {
  using Element = T;
};
template <class T>
struct IsStdArray : std::false_type {};
template <class T, size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {
  using Element = T;
  static constexpr size_t size = N;
};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
  using Target = T;
};

// The first matching branch wins, so specific types come before general ones. For
// std::vector<Ref<X>>, with X a component, the vector branch builds VectorFieldType<Ref<X>>, whose
// constructor calls typeOf<Ref<X>>() and gets the component reference description. Each static is
// built on the first call and keeps its address, so references to it can be stored. T must be free
// of const and reference, as the tests compare exact types.
template <class T>
const FieldType& typeOf() {
  if constexpr (std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, bool> ||
                std::is_same_v<T, std::string> || std::is_same_v<T, Vec2> ||
                std::is_same_v<T, Vec3> || std::is_same_v<T, Vec4> || std::is_same_v<T, Color> ||
                std::is_same_v<T, Quat> || std::is_same_v<T, double>) {
    // std::string, the vectors and Quat must be caught here, or as classes they would be taken for
    // records.
    return basicType<T>();
  } else if constexpr (std::is_enum_v<T>) {
    static const EnumFieldType<T> type;
    return type;
  } else if constexpr (IsStdVector<T>::value) {
    static const VectorFieldType<typename IsStdVector<T>::Element> type;
    return type;
  } else if constexpr (IsStdArray<T>::value) {
    static const StdArrayFieldType<typename IsStdArray<T>::Element, IsStdArray<T>::size> type;
    return type;
  } else if constexpr (std::is_same_v<T, Ref<SceneObject>>) {
    // Tested before IsRef, which also matches Ref<SceneObject> but accepts only components.
    static const ObjectRefFieldType type;
    return type;
  } else if constexpr (std::is_same_v<T, TransformRef>) {
    static const TransformRefFieldType type;
    return type;
  } else if constexpr (IsRef<T>::value) {
    // Needs the full definition of the target, so code that describes a Ref<X> field must include
    // the header of X.
    static_assert(std::is_base_of_v<Component, typename IsRef<T>::Target>,
                  "Ref<T> fields point at scene objects or components");
    static const ComponentRefFieldType<typename IsRef<T>::Target> type;
    return type;
  } else if constexpr (IsSharedPtr<T>::value) {
    static_assert(std::is_base_of_v<Asset, typename IsSharedPtr<T>::Target>,
                  "shared_ptr fields hold assets");
    static const AssetRefFieldType<typename IsSharedPtr<T>::Target> type;
    return type;
  } else if constexpr (std::is_same_v<T, EventHook>) {
    // EventHook is a class as well, so this test has to stay ahead of the record fallback.
    return eventHookType();
  } else {
    // Any class not matched above becomes a record, registered or not. Pointers, unions and
    // unlisted number types such as int64_t stop the build here.
    static_assert(std::is_class_v<T>, "unsupported designer field type");
    static const RecordFieldType<T> type;
    return type;
  }
}

// Helpers for the JSON side (FieldType.cpp).
std::string jsonTypeName(const Json& json);

}  // namespace hantu
