/*
 * Reads and writes values of a running game by a textual path. RunnerPath::parse turns the text
 * into a root and a list of segments, checking syntax and component types without a world. resolve
 * finds the root in the live world and applies step once per segment, each step turning one Place
 * into the next; read and write then act on the last Place. A target that is absent becomes a
 * Nothing place, while a name that cannot exist throws PathError. Places hold plain pointers into
 * live objects, so they must be used before those objects go away or move.
 */
#include "app/RunnerPath.h"

#include <cmath>
#include <limits>

#include "platform/core/Component.h"
#include "platform/core/FieldType.h"
#include "platform/core/LoadContext.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/data/SceneLoader.h"
#include "platform/store/SettingsStore.h"

namespace hantu {
namespace {

using Json = nlohmann::json;

// These characters end a name, so a field, type or child name that contains one cannot be written
// in a segment.
bool isDelimiter(char c) { return c == '.' || c == '[' || c == ':' || c == '/'; }

// A name runs to the next delimiter.
std::string readName(const std::string& text, size_t& pos) {
  // Leaves `pos` on the delimiter or at the end of the text. The result may be empty; callers
  // decide whether that is an error.
  size_t start = pos;
  while (pos < text.size() && !isDelimiter(text[pos])) ++pos;
  return text.substr(start, pos - start);
}

// Looks the type up while parsing, so that a misspelt type fails at once and later steps can use
// the pointer without a null check.
const TypeInfo* componentType(const std::string& name) {
  if (name.empty()) throw PathError("a component type name is missing after ':'");
  const TypeInfo* t = Registry::instance().find(name);
  if (!t || t->kind != TypeInfo::Kind::Component) throw PathError("there is no component type '" + name + "'");
  return t;
}

// Splits the text from `pos` on: ":Gun.slots[2].x" gives Component Gun, Member slots, Index 2 and
// Member x. Starting at the end of the text gives an empty list.
std::vector<PathSegment> parseSegments(const std::string& text, size_t pos) {
  std::vector<PathSegment> out;
  while (pos < text.size()) {
    PathSegment s;
    char c = text[pos++];
    if (c == '.' || c == '/') {
      s.kind = c == '.' ? PathSegment::Kind::Member : PathSegment::Kind::Child;
      s.name = readName(text, pos);
      if (s.name.empty()) throw PathError(std::string("a name is missing after '") + c + "'");
    } else if (c == ':') {
      s.kind = PathSegment::Kind::Component;
      s.name = readName(text, pos);
      s.type = componentType(s.name);
    } else if (c == '[') {
      s.kind = PathSegment::Kind::Index;
      size_t start = pos;
      while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
      size_t digits = pos - start;
      if (digits == 0 || pos >= text.size() || text[pos] != ']')
        throw PathError("an index is a number in brackets, as in [0]");
      // Checked before the conversion, so that std::stoul cannot overflow; the largest index is
      // 999999999.
      if (digits > 9) throw PathError("the index " + text.substr(start, digits) + " is too large");
      s.index = std::stoul(text.substr(start, digits));
      // The name keeps its brackets, so messages and segmentText can show it as it was typed.
      s.name = "[" + text.substr(start, digits) + "]";
      ++pos;
    } else {
      // Reached after a closed index, for instance: "[0]x" reports an unexpected 'x' after '[0]'.
      throw PathError(std::string("unexpected '") + c + "' after " + (out.empty() ? "the start" : "'" + out.back().name + "'"));
    }
    out.push_back(std::move(s));
  }
  return out;
}

// With start position 0, rfind tries only the beginning of the string instead of searching all of
// it.
bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Object properties -------------------------------------------------------------------------

const std::vector<std::string>& objectProperties() {
  // fromObject accepts just these names and lists them in its error message. A new one also needs
  // its kind in objectPropertyKind and a branch in readObjectProperty, which takes whatever it
  // does not recognise for `exists`.
  static const std::vector<std::string> names = {"position", "localPosition", "rotation", "localRotation",
                                                 "scale", "active", "activeInHierarchy", "tag",
                                                 "layer", "name", "exists"};
  return names;
}

// Tells step which parts a property has. Whatever is not named here counts as a Vec3, including
// both rotations, which are read and written as Euler angles.
FieldKind objectPropertyKind(const std::string& name) {
  if (name == "tag" || name == "name") return FieldKind::String;
  if (name == "active" || name == "activeInHierarchy" || name == "exists") return FieldKind::Bool;
  if (name == "layer") return FieldKind::Int;
  return FieldKind::Vec3;
}

// Names of the parts of a vector-like value; empty for other kinds.
std::vector<std::string> partNames(FieldKind kind) {
  // The order matters: a part's position in its list is its index in the JSON array that read and
  // write use, so "g" of a color is element 1.
  switch (kind) {
    case FieldKind::Vec2: return {"x", "y"};
    case FieldKind::Vec3:
    case FieldKind::Quat: return {"x", "y", "z"};
    case FieldKind::Vec4: return {"x", "y", "z", "w"};
    case FieldKind::Color: return {"r", "g", "b", "a"};
    default: return {};
  }
}

// Gives a segment back with its delimiter, for error messages. An index already carries its
// brackets in its name.
std::string segmentText(const PathSegment& s) {
  switch (s.kind) {
    case PathSegment::Kind::Member: return "." + s.name;
    case PathSegment::Kind::Index: return s.name;
    case PathSegment::Kind::Component: return ":" + s.name;
    case PathSegment::Kind::Child: return "/" + s.name;
  }
  return s.name;
}

Place nothing() { return Place{}; }

Place constant(Json value) {
  Place p;
  p.kind = Place::Kind::Constant;
  p.constant = std::move(value);
  return p;
}

// Accepts null, so that the result of a lookup can be passed straight in; a failed lookup becomes
// Nothing, not an error.
Place objectPlace(SceneObject* o) {
  if (!o) return nothing();
  Place p;
  p.kind = Place::Kind::Object;
  p.object = o;
  return p;
}

Place componentPlace(Component* c) {
  if (!c) return nothing();
  Place p;
  p.kind = Place::Kind::Component;
  p.component = c;
  // The owning object is kept as well, because read answers a component with the path of its
  // object.
  p.object = &c->object();
  return p;
}

// Keeps the address without copying the value, so a later write changes the field itself.
Place valuePlace(void* address, const FieldType* type) {
  Place p;
  p.kind = Place::Kind::Value;
  p.address = address;
  p.type = type;
  return p;
}

// A field of a component or a record at `owner`.
Place fieldPlace(void* owner, const FieldInfo& f) {
  // A property is reached through its accessors and not by address. Its place therefore keeps the
  // owner and the field description, and read and write call get and set on them.
  if (!f.isProperty()) return valuePlace(f.address(owner), f.type);
  Place p;
  p.kind = Place::Kind::Property;
  p.address = owner;
  p.field = &f;
  p.type = f.type;
  return p;
}

// Finds the part's number by name: for "position.y" it is 1. The whole vector's place is kept as
// the parent, because a part is read out of the whole and written by replacing the whole. `what`
// names the vector in the messages.
Place vectorPart(const Place& vector, FieldKind kind, const PathSegment& s, const std::string& what) {
  std::vector<std::string> parts = partNames(kind);
  if (s.kind == PathSegment::Kind::Member)
    for (size_t i = 0; i < parts.size(); ++i)
      if (parts[i] == s.name) {
        Place p;
        p.kind = Place::Kind::VectorPart;
        p.part = i;
        p.name = s.name;
        p.parent.push_back(vector);
        return p;
      }
  // Kinds without parts, such as numbers and text, end up here: the path goes on after a plain
  // value.
  if (parts.empty()) throw PathError(what + " has nothing inside it to reach with '" + segmentText(s) + "'");
  std::string list;
  for (auto& n : parts) list += (list.empty() ? "" : ", ") + n;
  throw PathError(what + " has no part '" + segmentText(s) + "' (" + list + ")");
}

// One step from an object: to a property, to a component on it or to a child. An unknown property
// is an error, since the set is fixed, but a missing component or child gives Nothing, since
// scenes differ and change.
Place fromObject(SceneObject& o, const PathSegment& s) {
  switch (s.kind) {
    case PathSegment::Kind::Member: {
      for (const std::string& n : objectProperties())
        if (n == s.name) {
          Place p;
          p.kind = Place::Kind::ObjectProperty;
          p.object = &o;
          p.name = n;
          return p;
        }
      std::string list;
      for (auto& n : objectProperties()) list += (list.empty() ? "" : ", ") + n;
      throw PathError("an object has no property '" + s.name + "' (" + list + "; components follow ':')");
    }
    case PathSegment::Kind::Component: return componentPlace(o.getComponent(*s.type));
    case PathSegment::Kind::Child: {
      // The child is looked up through the transform, which holds the hierarchy, and then turned
      // back into its object.
      Transform* t = o.transform().find(s.name);
      return objectPlace(t ? &t->object() : nullptr);
    }
    case PathSegment::Kind::Index: break;
  }
  throw PathError("an object takes no index '" + s.name + "'");
}

Place fromComponent(Component& c, const PathSegment& s) {
  switch (s.kind) {
    case PathSegment::Kind::Member: {
      const TypeInfo* t = c.type();
      if (!t) throw PathError("the component on '" + c.object().path() + "' is of an unregistered type");
      // Components are registered with their own address as the owner of their fields.
      if (const FieldInfo* f = t->findField(s.name)) return fieldPlace(static_cast<void*>(&c), *f);
      // The registered fields were tried first, so a type that has a field called `enabled` or
      // `exists` shows its own.
      if (s.name == "enabled") {
        Place p;
        p.kind = Place::Kind::Enabled;
        p.component = &c;
        return p;
      }
      // Constantly true, because the component was found; for a missing one step answers false
      // from the Nothing place.
      if (s.name == "exists") return constant(true);
      throw PathError(t->name + " has no field '" + s.name + "'");
    }
    // Moves to another component on the same object, so "Player:Body:Gun" reaches the Gun beside
    // the Body.
    case PathSegment::Kind::Component: return componentPlace(c.object().getComponent(*s.type));
    case PathSegment::Kind::Index:
    case PathSegment::Kind::Child: break;
  }
  throw PathError("a component has no '" + segmentText(s) + "'; its object's children are reached from the object");
}

// Declared ahead because fromValue and step call each other. fromValue passes only a Nothing place
// back, which step answers by itself, so the recursion ends there.
Place step(const Place& p, const PathSegment& s);

// One step into a value at an address, by its kind: arrays take an index, records and data assets
// a field name, and references lead on to what they refer to. The remaining kinds go to
// vectorPart, which accepts vectors and colors and rejects the rest.
Place fromValue(const Place& here, const PathSegment& s) {
  const FieldType& type = *here.type;
  switch (type.kind()) {
    case FieldKind::Array:
      if (s.kind != PathSegment::Kind::Index)
        throw PathError("a " + type.name() + " takes an index, as in [0], not '" + segmentText(s) + "'");
      // The length is that of this moment, so an index past the end is something absent and not a
      // malformed path.
      if (s.index >= type.size(here.address)) return nothing();
      return valuePlace(type.element(here.address, s.index), type.elementType());
    case FieldKind::Record: {
      const TypeInfo* r = type.record();
      if (!r) throw PathError("the record type is not registered");
      if (s.kind != PathSegment::Kind::Member)
        throw PathError("a " + r->name + " record has fields, reached with '.', not '" + segmentText(s) + "'");
      const FieldInfo* f = r->findField(s.name);
      if (!f) throw PathError(r->name + " has no field '" + s.name + "'");
      return fieldPlace(here.address, *f);
    }
    case FieldKind::AssetRef: {
      // A data asset's fields read like a record's.
      const auto& assetType = static_cast<const AssetRefFieldTypeBase&>(type);
      const TypeInfo* r = assetType.record();
      if (!r) throw PathError("a " + type.name() + " has no fields to reach");
      void* fields = assetType.assetRecord(here.address);
      // The reference leads to no asset. Stepping from Nothing lets `.exists` answer false and
      // other segments stay Nothing.
      if (!fields) return step(nothing(), s);
      if (s.kind != PathSegment::Kind::Member)
        throw PathError("a " + r->name + " has fields, reached with '.', not '" + segmentText(s) + "'");
      const FieldInfo* f = r->findField(s.name);
      if (!f) throw PathError(r->name + " has no field '" + s.name + "'");
      return fieldPlace(fields, *f);
    }
    case FieldKind::ObjectRef:
    case FieldKind::TransformRef:
    case FieldKind::ComponentRef: {
      // The step applies to what is referred to, so a reference can be followed with the same
      // segments as the object or component itself. With a null referent both casts give null and
      // the last line steps from Nothing.
      EngineObject* e = type.referent(here.address);
      if (auto* o = dynamic_cast<SceneObject*>(e)) return fromObject(*o, s);
      if (auto* c = dynamic_cast<Component*>(e)) return fromComponent(*c, s);
      return step(nothing(), s);
    }
    default: return vectorPart(here, type.kind(), s, "a " + type.name());
  }
}

// Applies one segment to a place. Nothing stays Nothing through further segments, so a long path
// into an absent object reads as null instead of throwing; only `.exists` turns it into a value,
// false.
Place step(const Place& p, const PathSegment& s) {
  switch (p.kind) {
    case Place::Kind::Nothing:
      if (s.kind == PathSegment::Kind::Member && s.name == "exists") return constant(false);
      return nothing();
    case Place::Kind::Object: return fromObject(*p.object, s);
    case Place::Kind::Component: return fromComponent(*p.component, s);
    case Place::Kind::Value: return fromValue(p, s);
    // A property has no address to go into, so only the parts of a vector-like property can be
    // reached.
    case Place::Kind::Property: return vectorPart(p, p.type->kind(), s, "the property '" + p.field->name + "'");
    case Place::Kind::ObjectProperty:
      return vectorPart(p, objectPropertyKind(p.name), s, "the object property '" + p.name + "'");
    case Place::Kind::VectorPart:
    case Place::Kind::Enabled:
    case Place::Kind::Store:
    case Place::Kind::Count:
    case Place::Kind::Constant: break;
  }
  throw PathError("nothing follows a plain value; '" + segmentText(s) + "' cannot be reached");
}

// Finds where the path begins. Objects and components are looked up anew at each call, so a parsed
// path can be kept while the scene changes. For Store and Count only the key or type is noted
// here; the lookup waits for read or write.
Place start(const RunnerPath& path, const PathContext& ctx) {
  Place p;
  switch (path.root) {
    case RunnerPath::Root::Object: return objectPlace(ctx.world.findByPath(path.objectPath));
    case RunnerPath::Root::AnyComponent: return componentPlace(ctx.world.findComponent(*path.type, true));
    case RunnerPath::Root::Static: return valuePlace(path.staticField->address, path.staticField->type);
    case RunnerPath::Root::Store:
      p.kind = Place::Kind::Store;
      p.name = path.storeKey;
      return p;
    case RunnerPath::Root::Count:
      p.kind = Place::Kind::Count;
      p.countType = path.type;
      return p;
  }
  return p;
}

// Takes the number of segments so that resolvePrefix can stop one short of the end.
Place walk(const RunnerPath& path, const PathContext& ctx, size_t segments) {
  Place p = start(path, ctx);
  for (size_t i = 0; i < segments; ++i) p = step(p, path.segments[i]);
  return p;
}

// References in written values resolve against the live scene.
LoadContext writeContext(const PathContext& ctx) {
  LoadContext lc;
  lc.file = "the value";
  lc.world = &ctx.world;
  // The functions below capture this pointer by value and not `ctx`, so they stay usable after
  // this call for as long as the world lives.
  World* world = &ctx.world;
  lc.findObject = [world](const std::string& path) { return world->findByPath(path); };
  lc.findTemplate = [world](const std::string& name) { return world->need<TemplateLibrary>().find(*world, name); };
  return lc;
}

// Converts JSON with the same field type that loads scene data, and turns a LoadError into
// PathError so that callers meet a single kind of error.
template <class T>
T loadAs(const Json& value, const PathContext& ctx) {
  T v{};
  LoadContext lc = writeContext(ctx);
  try {
    typeOf<T>().load(&v, value, lc);
  } catch (const LoadError& e) {
    throw PathError(e.what());
  }
  return v;
}

// The counterpart of loadAs: object properties get the same JSON form as component fields of that
// type.
template <class T>
Json dumpOf(const T& v) {
  Json out;
  typeOf<T>().dump(&v, out);
  return out;
}

// `n` must come from objectProperties(), as fromObject sees to; the last line relies on it.
Json readObjectProperty(const SceneObject& o, const std::string& n) {
  const Transform& t = o.transform();
  if (n == "position") return dumpOf(t.position());
  if (n == "localPosition") return dumpOf(t.localPosition());
  if (n == "rotation") return dumpOf(t.eulerAngles());
  if (n == "localRotation") return dumpOf(t.localEulerAngles());
  if (n == "scale") return dumpOf(t.localScale());
  if (n == "active") return o.activeSelf();
  if (n == "activeInHierarchy") return o.activeInHierarchy();
  if (n == "tag") return o.tag();
  if (n == "layer") return o.layer();
  if (n == "name") return o.name();
  return true;  // exists
}

// Each value is converted before its setter is called, so one that does not fit leaves the object
// unchanged. `activeInHierarchy` and `exists` have no branch and reach the error at the end.
void writeObjectProperty(SceneObject& o, const std::string& n, const Json& value, const PathContext& ctx) {
  Transform& t = o.transform();
  if (n == "position") return t.setPosition(loadAs<Vec3>(value, ctx));
  if (n == "localPosition") return t.setLocalPosition(loadAs<Vec3>(value, ctx));
  if (n == "rotation") return t.setEulerAngles(loadAs<Vec3>(value, ctx));
  if (n == "localRotation") return t.setLocalEulerAngles(loadAs<Vec3>(value, ctx));
  if (n == "scale") return t.setLocalScale(loadAs<Vec3>(value, ctx));
  if (n == "active") return o.setActive(loadAs<bool>(value, ctx));
  if (n == "tag") return o.setTag(loadAs<std::string>(value, ctx));
  if (n == "name") return o.setName(loadAs<std::string>(value, ctx));
  if (n == "layer") {
    int layer = loadAs<int>(value, ctx);
    if (layer < 0 || layer > 31) throw PathError("layer " + std::to_string(layer) + " is outside 0..31");
    return o.setLayer(layer);
  }
  throw PathError("the object property '" + n + "' can only be read");
}

// Holds a value of a field type while a write is checked.
class TemporaryValue {
 public:
  // Creation and deletion go through the same field type, since the concrete C++ type is not known
  // here. The type is held by reference and must outlive this object.
  explicit TemporaryValue(const FieldType& type) : type_(type), value_(type.newValue()) {}
  ~TemporaryValue() { type_.deleteValue(value_); }
  // A copy would delete the same value twice.
  TemporaryValue(const TemporaryValue&) = delete;
  TemporaryValue& operator=(const TemporaryValue&) = delete;
  void* get() const { return value_; }

 private:
  const FieldType& type_;
  void* value_;
};

}  // namespace

// The prefixed forms are tested before the object form, so "count:Gun" is a count even when an
// object is called "count".
RunnerPath RunnerPath::parse(const std::string& text) {
  RunnerPath p;
  p.text = text;
  if (text.empty()) throw PathError("the path is empty");
  if (startsWith(text, "store:")) {
    p.root = Root::Store;
    // Everything after the prefix is the key, delimiters included: "store:best.time" asks for the
    // key "best.time".
    p.storeKey = text.substr(6);
    if (p.storeKey.empty()) throw PathError("a stored key is missing after 'store:'");
    return p;
  }
  if (startsWith(text, "count:")) {
    p.root = Root::Count;
    p.type = componentType(text.substr(6));
    return p;
  }
  if (startsWith(text, "static:")) {
    p.root = Root::Static;
    // 7 is the length of "static:". In "static:Game.lives" the class is read from there up to the
    // '.' at 11 and the member after it; whatever follows becomes segments.
    size_t pos = 7;
    std::string cls = readName(text, pos);
    if (cls.empty() || pos >= text.size() || text[pos] != '.')
      throw PathError("a static field is named as static:Class.member");
    ++pos;
    std::string member = readName(text, pos);
    p.type = Registry::instance().find(cls);
    if (!p.type) throw PathError("there is no registered type '" + cls + "'");
    p.staticField = p.type->findStatic(member);
    if (!p.staticField) throw PathError(cls + " has no static field '" + member + "'");
    p.segments = parseSegments(text, pos);
    return p;
  }
  // No object is named: the path starts at a component of this type that start finds in the world.
  if (text[0] == ':') {
    p.root = Root::AnyComponent;
    size_t pos = 1;
    p.type = componentType(readName(text, pos));
    p.segments = parseSegments(text, pos);
    return p;
  }
  // The object path keeps its slashes and ends at the first '.' or ':', so in
  // "Player/Gun:Weapon.ammo" it is "Player/Gun". A '[' does not end it and belongs to the name.
  size_t end = text.find_first_of(".:");
  p.objectPath = text.substr(0, end);
  // Empty names are refused here: a leading, trailing or doubled slash would otherwise be looked
  // up in the world and read as a missing object.
  if (p.objectPath.empty() || p.objectPath.front() == '/' || p.objectPath.back() == '/' ||
      p.objectPath.find("//") != std::string::npos)
    throw PathError("the object path '" + p.objectPath + "' has an empty name in it");
  p.segments = parseSegments(text, end == std::string::npos ? text.size() : end);
  return p;
}

Place resolve(const RunnerPath& path, const PathContext& ctx) { return walk(path, ctx, path.segments.size()); }

// Resolves everything but the last segment, to find what the path's final step applies to. A
// reference found there is followed, so "Player:Gun.target.tag" gives the object that `target`
// refers to. A null reference gives Nothing, and a path without segments gives its root.
Place resolvePrefix(const RunnerPath& path, const PathContext& ctx) {
  Place p = walk(path, ctx, path.segments.empty() ? 0 : path.segments.size() - 1);
  if (p.kind != Place::Kind::Value) return p;
  FieldKind k = p.type->kind();
  if (k != FieldKind::ObjectRef && k != FieldKind::TransformRef && k != FieldKind::ComponentRef) return p;
  EngineObject* e = p.type->referent(p.address);
  if (auto* o = dynamic_cast<SceneObject*>(e)) return objectPlace(o);
  return componentPlace(dynamic_cast<Component*>(e));
}

// Turns a place into JSON. Whatever is absent reads as null: a Nothing place, a stored key without
// an entry, or a store that is not there.
Json read(const Place& p, const PathContext& ctx) {
  Json out;
  switch (p.kind) {
    case Place::Kind::Nothing: return nullptr;
    case Place::Kind::Object: return objectPathOf(*p.object);
    case Place::Kind::Component: return objectPathOf(*p.object);
    case Place::Kind::Value: p.type->dump(p.address, out); return out;
    case Place::Kind::Property: p.field->get(p.address, out); return out;
    case Place::Kind::ObjectProperty: return readObjectProperty(*p.object, p.name);
    case Place::Kind::VectorPart: {
      // Reads the vector and picks one element. The check covers a parent that does not read as an
      // array long enough, which gives null.
      Json whole = read(p.parent.front(), ctx);
      return whole.is_array() && p.part < whole.size() ? whole[p.part] : Json(nullptr);
    }
    case Place::Kind::Enabled: return p.component->enabled();
    case Place::Kind::Store: {
      if (!ctx.store) return nullptr;
      std::optional<SettingsStore::Entry> e = ctx.store->get(p.name);
      if (!e) return nullptr;
      // Integers come back as JSON numbers and other entries as text, matching the two kinds that
      // write accepts.
      if (e->kind == SettingsStore::Kind::Integer) return e->intValue;
      return e->textValue;
    }
    case Place::Kind::Count: return ctx.world.countComponents(*p.countType);
    case Place::Kind::Constant: return p.constant;
  }
  return nullptr;
}

// Puts JSON into a place or throws PathError. Unlike read, it does not pass over an absent target,
// so a write that would have no effect is reported.
void write(const Place& p, const Json& value, const PathContext& ctx) {
  switch (p.kind) {
    case Place::Kind::Nothing: throw PathError("nothing is at this path");
    case Place::Kind::Object: throw PathError("an object is not a value; write one of its properties");
    case Place::Kind::Component: throw PathError("a component is not a value; write one of its fields");
    case Place::Kind::Value: {
      // Loaded aside first, so that a value that does not fit leaves the field as it was.
      TemporaryValue v(*p.type);
      LoadContext lc = writeContext(ctx);
      try {
        p.type->load(v.get(), value, lc);
      } catch (const LoadError& e) {
        throw PathError(e.what());
      }
      // Reached only after a complete load, so the live field goes from the old value to the new
      // one in a single copy.
      p.type->copy(p.address, v.get(), CloneMap{});
      return;
    }
    case Place::Kind::Property: {
      // A property without a setter is read-only, and calling an empty function would fail with a
      // less helpful error.
      if (!p.field->set) throw PathError("the property '" + p.field->name + "' can only be read");
      LoadContext lc = writeContext(ctx);
      try {
        p.field->set(p.address, value, lc);
      } catch (const LoadError& e) {
        throw PathError(e.what());
      }
      return;
    }
    case Place::Kind::ObjectProperty: return writeObjectProperty(*p.object, p.name, value, ctx);
    case Place::Kind::VectorPart: {
      if (!value.is_number()) throw PathError("the part '" + p.name + "' takes a number");
      // Reads the whole vector, replaces one element and writes it back: with [1, 2, 3], writing 5
      // to `y` writes [1, 5, 3]. The parent's own rules apply to that write, so a part of a
      // read-only property is refused there.
      Json whole = read(p.parent.front(), ctx);
      if (!whole.is_array() || p.part >= whole.size()) throw PathError("the vector could not be read");
      whole[p.part] = value;
      return write(p.parent.front(), whole, ctx);
    }
    case Place::Kind::Enabled:
      if (!value.is_boolean()) throw PathError("'enabled' takes true or false");
      p.component->setEnabled(value.get<bool>());
      return;
    case Place::Kind::Store: {
      if (!ctx.store) throw PathError("there is no store");
      if (value.is_string()) return ctx.store->setString(p.name, value.get<std::string>());
      if (value.is_number()) {
        double d = value.get<double>();
        // Whole numbers pass even when written as 3.0; 2.5 and 3000000000 are refused. The range
        // is checked before the cast, because converting an out-of-range double to int is
        // undefined.
        if (!std::isfinite(d) || d != std::trunc(d) || d < std::numeric_limits<int>::min() ||
            d > std::numeric_limits<int>::max())
          throw PathError("the store holds 32-bit integers; " + value.dump() + " is not one");
        return ctx.store->setInt(p.name, static_cast<int>(d));
      }
      throw PathError("the store holds integers and text, not " + jsonTypeName(value));
    }
    case Place::Kind::Count: throw PathError("a count can only be read");
    case Place::Kind::Constant: throw PathError("'exists' can only be read");
  }
}

// Only the root of a template gets the prefix and its bare name; objects below it, like scene
// objects, give their path.
std::string objectPathOf(const SceneObject& o) {
  return o.isTemplate() && !o.transform().parent() ? "template:" + o.name() : o.path();
}

}  // namespace hantu
