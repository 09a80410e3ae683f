/*
 * Walks JSON with readers that each pair a reference to one value with its path from the root.
 * Stepping into a key or an index makes a new reader with a longer path, and the typed getters
 * step first and fail on the child, so the message names the bad value and not its parent. A
 * fallback stands in for a missing key only: a key that is there with null or another wrong type
 * still fails. The JSON has to outlive the readers on it.
 */
#include "platform/anim/AnimJson.h"

#include <cmath>

#include "platform/core/Asset.h"

namespace hantu::animjson {

namespace {
const char* typeName(const nlohmann::json& j) {
  if (j.is_null()) return "null";
  if (j.is_boolean()) return "a bool";
  if (j.is_number()) return "a number";
  if (j.is_string()) return "a string";
  if (j.is_array()) return "an array";
  return "an object";
}
}  // namespace

void Reader::fail(const std::string& message) const { throw AssetError(location() + ": " + message); }

std::string Reader::child(const std::string& part, bool index) const {
  // Index 2 under "states" gives "states[2]" and the key "motion" below it "states[2].motion"; at
  // the root a key stands without a leading dot.
  if (index) return where_ + "[" + part + "]";
  return where_.empty() ? part : where_ + "." + part;
}

Reader Reader::at(const char* key) const {
  expectObject();
  if (!json_.contains(key)) fail(std::string("missing \"") + key + "\"");
  // The const operator[] neither inserts nor reports a missing key, so the test above has to come
  // first.
  return Reader(json_[key], file_, child(key, false));
}

// The index is not checked here: callers call expectArray() first and stay below size().
Reader Reader::at(size_t index) const { return Reader(json_[index], file_, child(std::to_string(index), true)); }

void Reader::expectObject() const {
  if (!json_.is_object()) fail(std::string("expected an object, got ") + typeName(json_));
}

void Reader::expectArray() const {
  if (!json_.is_array()) fail(std::string("expected an array, got ") + typeName(json_));
}

void Reader::onlyKeys(std::initializer_list<const char*> allowed) const {
  expectObject();
  for (auto it = json_.begin(); it != json_.end(); ++it) {
    bool known = false;
    for (const char* a : allowed) known = known || it.key() == a;
    if (known) continue;
    std::string list;
    for (const char* a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
    fail("unknown key \"" + it.key() + "\" (expected " + list + ")");
  }
}

std::string Reader::string(const char* key) const {
  Reader r = at(key);
  if (!r.json_.is_string()) r.fail(std::string("expected a string, got ") + typeName(r.json_));
  return r.json_.get<std::string>();
}

std::string Reader::string(const char* key, const std::string& fallback) const {
  return has(key) ? string(key) : fallback;
}

double Reader::number(const char* key) const {
  Reader r = at(key);
  if (!r.json_.is_number()) r.fail(std::string("expected a number, got ") + typeName(r.json_));
  double v = r.json_.get<double>();
  if (!std::isfinite(v)) r.fail("expected a finite number");
  return v;
}

double Reader::number(const char* key, double fallback) const { return has(key) ? number(key) : fallback; }

bool Reader::boolean(const char* key, bool fallback) const {
  if (!has(key)) return fallback;
  Reader r = at(key);
  if (!r.json_.is_boolean()) r.fail(std::string("expected true or false, got ") + typeName(r.json_));
  return r.json_.get<bool>();
}

Vec3 Reader::vec3(const char* key, Vec3 fallback) const {
  if (!has(key)) return fallback;
  Reader r = at(key);
  if (!r.json_.is_array() || r.json_.size() != 3) r.fail("expected three numbers [x, y, z]");
  Vec3 v;
  for (int i = 0; i < 3; ++i) {
    if (!r.json_[i].is_number()) r.fail("expected three numbers [x, y, z]");
    v[i] = r.json_[i].get<float>();
  }
  return v;
}

}  // namespace hantu::animjson
