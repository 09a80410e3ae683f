/*
 * Turns field values into JSON and back, and copies them when objects are cloned. A load checks
 * the shape of the JSON, then writes through an untyped pointer that must address the type's own
 * C++ value; bad input ends in ctx.fail, which does not return. Arrays and records own no format
 * of their own: they walk their elements or fields and hand each to its field type, so nesting
 * follows from recursion. References to objects and components are cleared at once and looked up
 * in a callback given to ctx.resolveReference, so both the value's storage and ctx must stay in
 * place until it has run.
 */
#include "platform/core/FieldType.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/DataFile.h"
#include "platform/core/EventHook.h"
#include "platform/core/LoadContext.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"

namespace hantu {

std::string jsonTypeName(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    // The JSON library keeps signed and unsigned integers as separate kinds, so both cases are
    // needed for messages to read the same for -5 and 5.
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    case Json::value_t::number_float: return "a real number";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    default: return "an unsupported value";
  }
}

namespace {

// Callers rely on this not returning: several have no return statement or else branch after it,
// and would go on with a value of the wrong type.
[[noreturn]] void expected(LoadContext& ctx, const std::string& what, const Json& got) {
  ctx.fail("expected " + what + ", got " + jsonTypeName(got));
}

// Reads through double so that the range can be tested before narrowing. 1e39 is a finite double
// but lies above the largest float, about 3.4e38, and is refused, because converting it would be
// undefined behaviour.
float readFloat(const Json& j, LoadContext& ctx, const char* what = "a number") {
  if (!j.is_number()) expected(ctx, what, j);
  double d = j.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
    ctx.fail("the number is not a finite real");
  return static_cast<float>(d);
}

// Accepts an array of exactly N numbers or an object keyed by component letter. `names` must hold
// at least N letters, in the order of the output.
template <size_t N>
std::array<float, N> readFloats(const Json& j, LoadContext& ctx, const char* names, const char* what) {
  std::array<float, N> out{};
  if (j.is_array()) {
    if (j.size() != N) ctx.fail(std::string("expected ") + what + " of " + std::to_string(N) + " numbers, got " + std::to_string(j.size()));
    for (size_t i = 0; i < N; ++i) out[i] = readFloat(j[i], ctx);
    return out;
  }
  if (j.is_object()) {
    // Unknown keys are refused before anything is read, so a misspelt component is reported and
    // not silently left at zero. The length test comes first because only k[0] is looked up: "xy"
    // would otherwise pass as "x".
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& k = it.key();
      if (k.size() != 1 || std::string(names).find(k[0]) == std::string::npos)
        ctx.fail(std::string("unknown component '") + k + "' of " + what);
    }
    // Components that are not given keep the zero from the initialiser: {"y": 2} read as a 2D
    // vector gives 0, 2, and {} gives all zeros.
    for (size_t i = 0; i < N; ++i) {
      std::string key(1, names[i]);
      if (j.contains(key)) out[i] = readFloat(j[key], ctx);
    }
    return out;
  }
  expected(ctx, what, j);
}

class IntType final : public ValueFieldType<int> {
 public:
  IntType() : ValueFieldType(FieldKind::Int, "int") {}
  void load(void* v, const Json& j, LoadContext& ctx) const override {
    // A real with no fractional part counts as an integer: 3.0 loads as 3, while 2.5 is an error.
    if (j.is_number_float()) {
      double d = j.get<double>();
      if (d != std::trunc(d)) ctx.fail("expected an integer, got the real number " + j.dump());
    } else if (!j.is_number_integer()) {
      expected(ctx, "an integer", j);
    }
    // The range is tested as a double, which holds every 32-bit integer exactly. 3000000000 is a
    // valid JSON integer but is refused here, before a cast that could not represent it.
    double d = j.get<double>();
    if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
      ctx.fail("the integer " + j.dump() + " does not fit in 32 bits");
    *static_cast<int*>(v) = static_cast<int>(d);
  }
  void dump(const void* v, Json& out) const override { out = *static_cast<const int*>(v); }
};

class FloatType final : public ValueFieldType<float> {
 public:
  FloatType() : ValueFieldType(FieldKind::Float, "real") {}
  void load(void* v, const Json& j, LoadContext& ctx) const override { *static_cast<float*>(v) = readFloat(j, ctx); }
  // The float is widened to the JSON library's double, so 0.1f may be written as
  // 0.10000000149011612; reading that back gives the same float.
  void dump(const void* v, Json& out) const override { out = *static_cast<const float*>(v); }
};

// Shares FieldKind::Float and the name "real" with the float type, so neither tells the two apart.
// The float limit does not apply here: 1e39 loads into a double field and fails in a float one.
class DoubleType final : public ValueFieldType<double> {
 public:
  DoubleType() : ValueFieldType(FieldKind::Float, "real") {}
  void load(void* v, const Json& j, LoadContext& ctx) const override {
    if (!j.is_number()) expected(ctx, "a number", j);
    *static_cast<double*>(v) = j.get<double>();
  }
  void dump(const void* v, Json& out) const override { out = *static_cast<const double*>(v); }
};

class BoolType final : public ValueFieldType<bool> {
 public:
  BoolType() : ValueFieldType(FieldKind::Bool, "bool") {}
  void load(void* v, const Json& j, LoadContext& ctx) const override {
    // Numbers are not converted: 0 and 1 are errors, not false and true.
    if (!j.is_boolean()) expected(ctx, "true or false", j);
    *static_cast<bool*>(v) = j.get<bool>();
  }
  void dump(const void* v, Json& out) const override { out = *static_cast<const bool*>(v); }
};

class StringType final : public ValueFieldType<std::string> {
 public:
  StringType() : ValueFieldType(FieldKind::String, "text") {}
  void load(void* v, const Json& j, LoadContext& ctx) const override {
    if (!j.is_string()) expected(ctx, "a string", j);
    *static_cast<std::string*>(v) = j.get<std::string>();
  }
  void dump(const void* v, Json& out) const override { out = *static_cast<const std::string*>(v); }
};

class Vec2Type final : public ValueFieldType<Vec2> {
 public:
  Vec2Type() : ValueFieldType(FieldKind::Vec2, "2D vector") {}
  void load(void* v, const Json& j, LoadContext& ctx) const override {
    auto a = readFloats<2>(j, ctx, "xy", "a 2D vector");
    *static_cast<Vec2*>(v) = {a[0], a[1]};
  }
  void dump(const void* v, Json& out) const override {
    auto p = *static_cast<const Vec2*>(v);
    // Vectors are written as arrays even when they were read from the keyed object form.
    out = Json::array({p.x, p.y});
  }
};

class Vec3Type final : public ValueFieldType<Vec3> {
 public:
  Vec3Type() : ValueFieldType(FieldKind::Vec3, "3D vector") {}
  void load(void* v, const Json& j, LoadContext& ctx) const override {
    auto a = readFloats<3>(j, ctx, "xyz", "a 3D vector");
    *static_cast<Vec3*>(v) = {a[0], a[1], a[2]};
  }
  void dump(const void* v, Json& out) const override {
    auto p = *static_cast<const Vec3*>(v);
    out = Json::array({p.x, p.y, p.z});
  }
};

class Vec4Type final : public ValueFieldType<Vec4> {
 public:
  Vec4Type() : ValueFieldType(FieldKind::Vec4, "4D vector") {}
  void load(void* v, const Json& j, LoadContext& ctx) const override {
    auto a = readFloats<4>(j, ctx, "xyzw", "a 4D vector");
    *static_cast<Vec4*>(v) = {a[0], a[1], a[2], a[3]};
  }
  void dump(const void* v, Json& out) const override {
    auto p = *static_cast<const Vec4*>(v);
    out = Json::array({p.x, p.y, p.z, p.w});
  }
};

// Returns 0 to 15, or -1 for a character that is no hexadecimal digit. Callers must test for -1
// before combining digits, since it would otherwise enter the sum as a number.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

class ColorType final : public ValueFieldType<Color> {
 public:
  ColorType() : ValueFieldType(FieldKind::Color, "colour") {}
  void load(void* v, const Json& j, LoadContext& ctx) const override {
    Color c;
    if (j.is_string()) {
      std::string s = j.get<std::string>();
      // The length is settled first: 7 or 9 characters guarantee that s[0] exists and that the
      // digits after # form three or four whole pairs.
      if (s.size() != 7 && s.size() != 9) ctx.fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + s + "\"");
      if (s[0] != '#') ctx.fail("a colour string starts with #");
      // Alpha starts at 1, so a six-digit colour is opaque. "#ff8000" fills parts with 255/255,
      // 128/255 and 0/255, giving 1, about 0.502 and 0, and leaves the fourth entry alone.
      float parts[4] = {1, 1, 1, 1};
      for (size_t i = 1, k = 0; i + 1 < s.size(); i += 2, ++k) {
        int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) ctx.fail("\"" + s + "\" is not a hexadecimal colour");
        parts[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
      }
      c = {parts[0], parts[1], parts[2], parts[3]};
    } else if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
      // Array components are taken as they stand, without clamping or division by 255: [255, 0, 0]
      // gives a red of 255, not 1.
      c.r = readFloat(j[0], ctx);
      c.g = readFloat(j[1], ctx);
      c.b = readFloat(j[2], ctx);
      c.a = j.size() == 4 ? readFloat(j[3], ctx) : 1.0f;
    } else {
      expected(ctx, "a colour ([r, g, b], [r, g, b, a] or \"#rrggbb\")", j);
    }
    *static_cast<Color*>(v) = c;
  }
  void dump(const void* v, Json& out) const override {
    auto c = *static_cast<const Color*>(v);
    out = Json::array({c.r, c.g, c.b, c.a});
  }
};

// A rotation is stored as a quaternion but is Euler angles in JSON. Since several sets of angles
// can describe one rotation, a dump may show other numbers than the ones loaded.
class QuatType final : public ValueFieldType<Quat> {
 public:
  QuatType() : ValueFieldType(FieldKind::Quat, "rotation") {}
  void load(void* v, const Json& j, LoadContext& ctx) const override {
    auto a = readFloats<3>(j, ctx, "xyz", "Euler angles");
    *static_cast<Quat*>(v) = Quat::euler(a[0], a[1], a[2]);
  }
  void dump(const void* v, Json& out) const override {
    Vec3 e = static_cast<const Quat*>(v)->eulerAngles();
    out = Json::array({e.x, e.y, e.z});
  }
};

// Only the root of a template gets the "template:" prefix; an object below that root, like any
// object in a scene, is given by its path.
std::string objectPathOf(const SceneObject& o) {
  return o.isTemplate() && !o.transform().parent() ? "template:" + o.name() : o.path();
}

// "Path", {"template": "Name"}, or null.
SceneObject* resolveObject(const Json& j, LoadContext& ctx) {
  // Null does not reach this point, because each load returns on it before queuing the lookup. An
  // unset findObject or findTemplate callback fails just like a name that is not found.
  if (j.is_string()) {
    std::string path = j.get<std::string>();
    SceneObject* o = ctx.findObject ? ctx.findObject(path) : nullptr;
    if (!o) ctx.fail("no object at '" + path + "'");
    return o;
  }
  if (j.is_object() && j.size() == 1 && j.contains("template") && j["template"].is_string()) {
    std::string name = j["template"].get<std::string>();
    SceneObject* o = ctx.findTemplate ? ctx.findTemplate(name) : nullptr;
    if (!o) ctx.fail("no template named '" + name + "'");
    return o;
  }
  expected(ctx, "an object path, {\"template\": name} or null", j);
}

// A first check made while loading, so that a number or an array is refused at once. Whether an
// object really has the {"template": name} form is only tested when resolveObject runs.
bool isReference(const Json& j) { return j.is_string() || j.is_object(); }

}  // namespace

// Each specialisation returns one shared instance, built on first use. Being local to the
// function, it is ready even when a static initialiser in another source file asks for it,
// whatever order those run in; callers may keep the reference or compare addresses.
template <>
const FieldType& basicType<int>() {
  static const IntType t;
  return t;
}
template <>
const FieldType& basicType<float>() {
  static const FloatType t;
  return t;
}
template <>
const FieldType& basicType<double>() {
  static const DoubleType t;
  return t;
}
template <>
const FieldType& basicType<bool>() {
  static const BoolType t;
  return t;
}
template <>
const FieldType& basicType<std::string>() {
  static const StringType t;
  return t;
}
template <>
const FieldType& basicType<Vec2>() {
  static const Vec2Type t;
  return t;
}
template <>
const FieldType& basicType<Vec3>() {
  static const Vec3Type t;
  return t;
}
template <>
const FieldType& basicType<Vec4>() {
  static const Vec4Type t;
  return t;
}
template <>
const FieldType& basicType<Color>() {
  static const ColorType t;
  return t;
}
template <>
const FieldType& basicType<Quat>() {
  static const QuatType t;
  return t;
}

// Enumerations -------------------------------------------------------------------------------

const std::pair<std::string, int>* EnumNames::byName(const std::string& n) const {
  // The first match wins. The returned pointer leads into `values` and is invalid once that list
  // grows.
  for (auto& v : values)
    if (v.first == n) return &v;
  return nullptr;
}

const std::pair<std::string, int>* EnumNames::byValue(int x) const {
  // When two names share a number, the one listed first is found, so that is the name a dump
  // writes, even if the file used the other.
  for (auto& v : values)
    if (v.second == x) return &v;
  return nullptr;
}

void EnumFieldTypeBase::load(void* value, const Json& j, LoadContext& ctx) const {
  if (j.is_string()) {
    auto* e = names_.byName(j.get<std::string>());
    if (!e) {
      std::string known;
      for (auto& v : names_.values) known += (known.empty() ? "" : ", ") + v.first;
      ctx.fail("'" + j.get<std::string>() + "' is not a value of " + name() + " (" + known + ")");
    }
    set(value, e->second);
  } else if (j.is_number_integer()) {
    int x = j.get<int>();
    // With no names registered there is nothing to check against, so any integer is let through.
    if (!names_.values.empty() && !names_.byValue(x))
      ctx.fail(std::to_string(x) + " is not a value of " + name());
    set(value, x);
  } else {
    expected(ctx, "a name or number of " + name(), j);
  }
}

void EnumFieldTypeBase::dump(const void* value, Json& out) const {
  int x = get(value);
  // A number without a name is written as a number, so the value is not lost.
  if (auto* e = names_.byValue(x))
    out = e->first;
  else
    out = x;
}

// Fills the name table from the text of an enumerator list, numbering as C++ does: "A, B = 5, C"
// gives A 0, B 5 and C 6. Entries are appended, so running it twice on the same table would list
// every name twice.
EnumRegistrar::EnumRegistrar(EnumNames& names, const char* typeName, const char* list) {
  names.typeName = typeName;
  std::string s(list);
  int next = 0;
  size_t pos = 0;
  while (pos <= s.size()) {
    size_t comma = s.find(',', pos);
    std::string item = s.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
    // After the last item, pos goes one past the end of the text, which is what stops the loop;
    // s.size() itself would allow another pass.
    pos = comma == std::string::npos ? s.size() + 1 : comma + 1;
    auto trim = [](std::string t) {
      size_t a = t.find_first_not_of(" \t\n"), b = t.find_last_not_of(" \t\n");
      return a == std::string::npos ? std::string() : t.substr(a, b - a + 1);
    };
    item = trim(item);
    // An empty item, such as the one after a trailing comma, uses up no number.
    if (item.empty()) continue;
    size_t eq = item.find('=');
    if (eq != std::string::npos) {
      // The value must be a plain decimal integer: std::stoi reads base 10 and throws when the
      // text does not begin with a number, as with the name of another enumerator.
      next = std::stoi(trim(item.substr(eq + 1)));
      item = trim(item.substr(0, eq));
    }
    names.values.emplace_back(item, next++);
  }
}

// Arrays -------------------------------------------------------------------------------------

void ArrayFieldTypeBase::load(void* value, const Json& j, LoadContext& ctx) const {
  if (!j.is_array()) expected(ctx, name(), j);
  // Tested before the resize, so an oversized list is refused without allocating room for it.
  if (j.size() > kMaxListLength)
    ctx.fail("a list of " + std::to_string(j.size()) + " entries is longer than " + std::to_string(kMaxListLength));
  // A negative fixedSize_ means any length is accepted.
  if (fixedSize_ >= 0 && j.size() != static_cast<size_t>(fixedSize_))
    ctx.fail("expected " + std::to_string(fixedSize_) + " entries, got " + std::to_string(j.size()));
  // The full size is set once, before any element loads. Reference elements hand pointers to
  // themselves to callbacks that run later, so growing the list element by element could move them
  // and leave those pointers dangling.
  resize(value, j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    // Puts the index on the context for as long as this element loads, so a failure deep inside
    // can be traced to its entry.
    LoadContext::Scope scope(ctx, LoadContext::Scope::Kind::Index, std::to_string(i));
    element_.load(element(value, i), j[i], ctx);
  }
}

void ArrayFieldTypeBase::dump(const void* value, Json& out) const {
  out = Json::array();
  // The cast is only there because element() takes a mutable pointer; nothing is changed through
  // it.
  void* v = const_cast<void*>(value);
  for (size_t i = 0, n = size(value); i < n; ++i) {
    Json e;
    element_.dump(element(v, i), e);
    out.push_back(std::move(e));
  }
}

void ArrayFieldTypeBase::copy(void* dst, const void* src, const CloneMap& map) const {
  size_t n = size(src);
  resize(dst, n);
  void* s = const_cast<void*>(src);
  // Each element is copied by its own type and not as raw memory, so that references inside the
  // list are redirected through the map too.
  for (size_t i = 0; i < n; ++i) element_.copy(element(dst, i), element(s, i), map);
}

// Records ------------------------------------------------------------------------------------

const TypeInfo* RecordFieldTypeBase::record() const {
  // Looked up on first need and then cached. A failed lookup is not cached, so a record registered
  // later is still found.
  if (!info_) info_ = findTypeInfo(type_);
  return info_;
}

std::string RecordFieldTypeBase::name() const {
  const TypeInfo* r = record();
  return r ? r->name : "unregistered record";
}

void RecordFieldTypeBase::load(void* value, const Json& j, LoadContext& ctx) const {
  const TypeInfo* r = record();
  if (!r) ctx.fail("the record type is not registered");
  if (!j.is_object()) expected(ctx, "a " + r->name + " record (an object)", j);
  loadFields(*r, value, j, ctx, {});
}

void RecordFieldTypeBase::dump(const void* value, Json& out) const {
  const TypeInfo* r = record();
  out = Json::object();
  // An unregistered record is written as an empty object, whereas loading one is an error.
  if (!r) return;
  dumpFields(*r, const_cast<void*>(value), out);
}

void RecordFieldTypeBase::copy(void* dst, const void* src, const CloneMap& map) const {
  const TypeInfo* r = record();
  if (!r) return;
  for (const FieldInfo* f : r->allFields())
    if (!f->isProperty()) f->type->copy(f->address(dst), f->address(const_cast<void*>(src)), map);
}

// References ---------------------------------------------------------------------------------

void ObjectRefFieldType::load(void* value, const Json& j, LoadContext& ctx) const {
  auto* ref = static_cast<Ref<SceneObject>*>(value);
  // Cleared first, so a null, or a lookup that fails later, leaves an empty reference and not the
  // previous target.
  ref->reset();
  if (j.is_null()) return;
  if (!isReference(j)) expected(ctx, "an object path, {\"template\": name} or null", j);
  // The lookup is queued because the target may be defined further on in the file. The JSON is
  // captured by value since the callback can outlive j; ref and ctx are captured by address.
  ctx.resolveReference([ref, j, &ctx] { *ref = Ref<SceneObject>(resolveObject(j, ctx)); });
}

void ObjectRefFieldType::dump(const void* value, Json& out) const {
  SceneObject* o = static_cast<const Ref<SceneObject>*>(value)->get();
  out = o ? Json(objectPathOf(*o)) : Json(nullptr);
}

void ObjectRefFieldType::copy(void* dst, const void* src, const CloneMap& map) const {
  auto& s = *static_cast<const Ref<SceneObject>*>(src);
  auto& d = *static_cast<Ref<SceneObject>*>(dst);
  // If the target was cloned in the same operation, the copy points at the target's clone;
  // otherwise it keeps the original target. Cloning an enemy that refers to its own gun gives a
  // reference to the new gun, while its reference to the player stays the same.
  EngineObject* c = map.copyOf(s.id());
  d = c ? Ref<SceneObject>(static_cast<SceneObject*>(c)) : s;
}

EngineObject* ObjectRefFieldType::referent(const void* v) const { return static_cast<const Ref<SceneObject>*>(v)->get(); }

void TransformRefFieldType::load(void* value, const Json& j, LoadContext& ctx) const {
  auto* ref = static_cast<TransformRef*>(value);
  *ref = TransformRef();
  if (j.is_null()) return;
  if (!isReference(j)) expected(ctx, "an object path or null", j);
  ctx.resolveReference([ref, j, &ctx] { *ref = TransformRef(resolveObject(j, ctx)); });
}

void TransformRefFieldType::dump(const void* value, Json& out) const {
  SceneObject* o = static_cast<const TransformRef*>(value)->object();
  out = o ? Json(objectPathOf(*o)) : Json(nullptr);
}

void TransformRefFieldType::copy(void* dst, const void* src, const CloneMap& map) const {
  auto& s = *static_cast<const TransformRef*>(src);
  auto& d = *static_cast<TransformRef*>(dst);
  // The same rule as for object references: follow the clone if there is one, else share the
  // target.
  EngineObject* c = map.copyOf(s.objectRef().id());
  d = c ? TransformRef(static_cast<SceneObject*>(c)) : s;
}

EngineObject* TransformRefFieldType::referent(const void* v) const { return static_cast<const TransformRef*>(v)->object(); }

std::string ComponentRefFieldTypeBase::name() const {
  const TypeInfo* t = referencedType();
  return "reference to " + (t ? t->name : std::string("an unregistered component"));
}

void ComponentRefFieldTypeBase::load(void* value, const Json& j, LoadContext& ctx) const {
  // Only the id is stored, whatever the component class, which lets this one base serve every
  // component reference. The queued callback writes through this address.
  ObjectId& id = idOf(value);
  id = {};
  if (j.is_null()) return;
  if (!isReference(j)) expected(ctx, name() + " (an object path) or null", j);
  const ComponentRefFieldTypeBase* self = this;
  ctx.resolveReference([self, &id, j, &ctx] {
    SceneObject* o = resolveObject(j, ctx);
    // The component type is looked up when the callback runs, not when the field is read. The JSON
    // names only an object; the field's own type decides which of its components is meant.
    const TypeInfo* t = self->referencedType();
    if (!t) ctx.fail("the component type is not registered");
    Component* c = o->getComponent(*t);
    if (!c) ctx.fail("'" + objectPathOf(*o) + "' has no " + t->name);
    id = c->id();
  });
}

void ComponentRefFieldTypeBase::dump(const void* value, Json& out) const {
  // The cast requires that the id belongs to a component, which load ensures by storing nothing
  // else. An id that no longer finds anything is written as null.
  auto* c = static_cast<Component*>(ObjectTable::lookup(idOf(value)));
  out = c ? Json(objectPathOf(c->object())) : Json(nullptr);
}

void ComponentRefFieldTypeBase::copy(void* dst, const void* src, const CloneMap& map) const {
  const ObjectId& s = idOf(src);
  EngineObject* c = map.copyOf(s);
  idOf(dst) = c ? c->id() : s;
}

EngineObject* ComponentRefFieldTypeBase::referent(const void* v) const { return ObjectTable::lookup(idOf(v)); }

std::string AssetRefFieldTypeBase::name() const {
  auto& lib = AssetLibrary::instance();
  return lib.hasLoader(type_) ? lib.kindName(type_) : std::string("asset");
}

// A data asset written in place: {"type": "DataDmg", "DamageFixed": [...]}. Its references
// resolve with the rest of the file; clones share it, as they share an asset named by path.
std::shared_ptr<Asset> AssetRefFieldTypeBase::loadInline(const Json& j, LoadContext& ctx) const {
  // Only record assets can be written in place, and the "type" must match the field's asset type
  // exactly. Both are checked before the asset is made, and each load makes a new one.
  const RecordAssetKind* kind = AssetLibrary::instance().recordKind(type_);
  if (!kind) ctx.fail("a " + name() + " is named by its path below assets/; only data assets are written in place");
  if (!j.contains("type") || !j["type"].is_string())
    ctx.fail("a data asset written in place names its \"type\" (\"" + kind->typeName + "\")");
  if (j["type"].get<std::string>() != kind->typeName)
    ctx.fail("holds a " + j["type"].get<std::string>() + ", not a " + kind->typeName);
  const TypeInfo* record = findTypeInfo(type_);
  if (!record) ctx.fail("the data asset type is not registered");
  std::shared_ptr<Asset> asset = kind->make();
  // "type" is passed separately because it names the asset class and is not one of the record's
  // fields.
  loadFields(*record, kind->record(*asset), j, ctx, {"type"});
  // Its references may still be waiting for the rest of the file: keep it until they are set.
  ctx.resolveReference([asset] {});
  return asset;
}

void AssetRefFieldTypeBase::load(void* value, const Json& j, LoadContext& ctx) const {
  if (j.is_null()) {
    set(value, nullptr);
    return;
  }
  if (j.is_object()) {
    set(value, loadInline(j, ctx));
    return;
  }
  if (!j.is_string()) expected(ctx, "an asset path (a string), a data asset written in place, or null", j);
  try {
    set(value, AssetLibrary::instance().loadFor(type_, j.get<std::string>(), ctx));
  } catch (const AssetError& e) {
    // Rethrown through the context, so a failed asset load is reported like any other error in
    // this field.
    ctx.fail(e.what());
  }
}

void AssetRefFieldTypeBase::dump(const void* value, Json& out) const {
  const Asset* a = get(value);
  if (!a) {
    out = nullptr;
    return;
  }
  // Null when the field's type is not a data asset, in which case only a path can be written.
  void* fields = assetRecord(value);
  // An asset with a path is written as that path, and its fields stay in its own file. Only a data
  // asset without one, as made by loadInline, is written out in full.
  if (!a->assetPath().empty() || !fields) {
    out = a->assetPath();
    return;
  }
  out = Json::object();
  // recordKind cannot be null here: assetRecord returned fields, and it does so only after finding
  // the kind.
  out["type"] = AssetLibrary::instance().recordKind(type_)->typeName;
  dumpFields(*record(), fields, out);
}

const TypeInfo* AssetRefFieldTypeBase::record() const {
  // Null for asset types that are not records, even if type information exists for them.
  return AssetLibrary::instance().recordKind(type_) ? findTypeInfo(type_) : nullptr;
}

void* AssetRefFieldTypeBase::assetRecord(const void* value) const {
  const RecordAssetKind* kind = AssetLibrary::instance().recordKind(type_);
  // The constness is cast away because kind->record() needs a mutable asset. The asset may be
  // shared by several fields and clones, so a write through the result shows in all of them.
  Asset* a = const_cast<Asset*>(get(value));
  return kind && a ? kind->record(*a) : nullptr;
}

}  // namespace hantu
