/*
 * Stores the description of each registered type and answers lookups by name, by C++ type and
 * along the chain of base types. Registrars fill the one shared Registry; loadFields and
 * dumpFields then walk a type's fields to move values between JSON and a live object. Base types
 * are linked on first use, so whatever climbs the chain goes through baseInfo().
 */
#include "platform/core/Registry.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/LoadContext.h"
#include "platform/core/Log.h"

namespace hantu {

Registry& Registry::instance() {
  // Built on first use, so a registrar that runs during another source file's static
  // initialisation finds it ready.
  static Registry r;
  return r;
}

void Registry::add(std::unique_ptr<TypeInfo> info) {
  // Tested before anything is stored: a refused info is destroyed on return, so no map may point
  // to it.
  if (find(info->name)) {
    Log::warning("type '" + info->name + "' is registered twice; the first registration stays");
    return;
  }
  byName_[info->name] = info.get();
  byType_[info->type] = info.get();
  types_.push_back(std::move(info));
}

const TypeInfo* Registry::find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

void Registry::resetStatics() {
  // Nothing is being cloned here, so the copies get an empty map.
  CloneMap none;
  for (auto& t : types_)
    for (auto& s : t->statics) s.type->copy(s.address, s.initial.get(), none);
}

const TypeInfo* findTypeInfo(std::type_index type) { return Registry::instance().find(type); }

const TypeInfo* TypeInfo::baseInfo() const {
  // While the base is not registered this stays null, and the next call tries again.
  if (!base && baseType) const_cast<TypeInfo*>(this)->base = findTypeInfo(baseType());
  return base;
}

std::vector<const FieldInfo*> TypeInfo::allFields() const {
  std::vector<const FieldInfo*> out;
  if (const TypeInfo* b = baseInfo()) out = b->allFields();
  for (const FieldInfo& f : fields) out.push_back(&f);
  return out;
}

const FieldInfo* TypeInfo::findField(const std::string& n) const {
  // Own fields are searched first, so one that reuses a base field's name hides it.
  for (const FieldInfo& f : fields)
    if (f.name == n) return &f;
  if (const TypeInfo* b = baseInfo()) return b->findField(n);
  return nullptr;
}

const StaticFieldInfo* TypeInfo::findStatic(const std::string& n) const {
  for (const StaticFieldInfo& s : statics)
    if (s.name == n) return &s;
  if (const TypeInfo* b = baseInfo()) return b->findStatic(n);
  return nullptr;
}

std::vector<const EntryInfo*> TypeInfo::findEntries(const std::string& n) const {
  std::vector<const EntryInfo*> out;
  for (const EntryInfo& e : entries)
    if (e.name == n) out.push_back(&e);
  if (const TypeInfo* b = baseInfo())
    for (const EntryInfo* e : b->findEntries(n)) out.push_back(e);
  return out;
}

bool TypeInfo::isA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->baseInfo())
    if (t == &other) return true;
  return false;
}

void loadFields(const TypeInfo& type, void* owner, const Json& json, LoadContext& ctx,
                const std::vector<std::string>& reserved) {
  // Driven by the keys present: a field without a key keeps the value it has.
  for (auto it = json.begin(); it != json.end(); ++it) {
    const std::string& key = it.key();
    if (std::find(reserved.begin(), reserved.end(), key) != reserved.end()) continue;
    LoadContext::Scope scope(ctx, LoadContext::Scope::Kind::Field, key);
    const FieldInfo* f = type.findField(key);
    // fail() has to leave the function, since f is dereferenced next.
    if (!f) ctx.fail(type.name + " has no field of this name");
    if (f->isProperty()) {
      if (!f->set) ctx.fail("the field can only be read");
      f->set(owner, it.value(), ctx);
    } else {
      f->type->load(f->address(owner), it.value(), ctx);
    }
  }
}

void dumpFields(const TypeInfo& type, void* owner, Json& out) {
  // Base fields come first, so an own field of the same name overwrites the base's value under
  // that key, in line with findField().
  for (const FieldInfo* f : type.allFields()) {
    Json v;
    if (f->isProperty())
      f->get(owner, v);
    else
      f->type->dump(f->address(owner), v);
    out[f->name] = std::move(v);
  }
}

}  // namespace hantu
