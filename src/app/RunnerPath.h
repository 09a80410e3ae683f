#pragma once
// Paths by which scenarios name what they read, write and call (docs/runner.md):
//
//   Canvas/Coins/Label:Text.text        a member of the first Text on that object
//   :GameSystem.Teks_Uang.text          the first GameSystem anywhere, through a reference
//   :TavroDevSistemCooldown.Skill[0]    an element of a designer list
//   static:TavroDevKontrol3D.IDKarakter a static field
//   Player.position   Player.active     properties of an object
//   store:duit        count:MusuhBocil  a stored value, a number of live components
//
// Syntax and type names are checked once, when the scenario is read; what a path reaches is
// worked out each time it is used, because the scene changes under it.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>


namespace hantu {

class Component;
class SceneObject;
class SettingsStore;
class World;
struct FieldInfo;
struct StaticFieldInfo;
struct TypeInfo;
class FieldType;

class PathError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct PathSegment {
  enum class Kind {
    Member,     // .name: a field, a property, an object property or a vector part
    Index,      // [n]
    Component,  // :Type, the first such component on the current object
    Child,      // /Name, a child of the current object
  };
  Kind kind = Kind::Member;
  std::string name;
  size_t index = 0;
  const TypeInfo* type = nullptr;  // Component
};

struct RunnerPath {
  enum class Root {
    Object,        // "A/B" followed by segments
    AnyComponent,  // ":Type" followed by segments
    Static,        // "static:Class.member" followed by segments
    Store,         // "store:KEY"
    Count,         // "count:Type"
  };
  Root root = Root::Object;
  std::string text;
  std::string objectPath;                      // Object
  const TypeInfo* type = nullptr;              // AnyComponent, Count, Static
  const StaticFieldInfo* staticField = nullptr;  // Static
  std::string storeKey;                        // Store
  std::vector<PathSegment> segments;

  // Throws PathError naming what is wrong.
  static RunnerPath parse(const std::string& text);
};

// Where a path leads in the live scene. A place does not outlive the frame it was found in.
struct Place {
  enum class Kind {
    Nothing,         // an object or component that is not there, a none reference, an index past the end
    Object,
    Component,
    Value,           // a field's storage: address and type
    Property,        // a value behind a getter and setter
    ObjectProperty,  // position, active, tag...
    VectorPart,      // .x of a vector held by the parent place
    Enabled,         // a component's switch
    Store,
    Count,
    Constant,        // .exists of nothing
  };
  Kind kind = Kind::Nothing;
  SceneObject* object = nullptr;
  Component* component = nullptr;
  void* address = nullptr;  // Value: the value; Property: its owner
  const FieldType* type = nullptr;
  const FieldInfo* field = nullptr;
  std::string name;  // ObjectProperty, Store key
  size_t part = 0;   // VectorPart
  std::vector<Place> parent;  // VectorPart: the vector (one element)
  const TypeInfo* countType = nullptr;
  nlohmann::json constant;
};

// What a path is resolved against.
struct PathContext {
  World& world;
  SettingsStore* store = nullptr;
};

// The place a path leads to. A path that reaches nothing gives a Nothing place; one that asks
// for something the types do not have (a field that does not exist, an index into a record)
// throws PathError.
Place resolve(const RunnerPath& path, const PathContext& ctx);
// Resolves every segment but the last, for calls, whose last segment names the entry point; a
// reference there gives the object or component it points at.
Place resolvePrefix(const RunnerPath& path, const PathContext& ctx);

// The value at a place as JSON: numbers, text, arrays, an object path for a reference, null for
// nothing.
nlohmann::json read(const Place& place, const PathContext& ctx);
// Writes a JSON value; throws PathError when the place cannot take it. Nothing is changed when
// the value does not fit.
void write(const Place& place, const nlohmann::json& value, const PathContext& ctx);

// "Canvas/Coins/Label", or "template:Name" for the root of a template.
std::string objectPathOf(const SceneObject& object);

}  // namespace hantu
