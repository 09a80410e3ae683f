#pragma once
// Reads animation data files with the location of every value, so that a bad file fails
// with "animators/Pocong.json: states[2].motion[0].kind: ..." instead of a bare type error.
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/math/Vec.h"

namespace hantu::animjson {

class Reader {
 public:
  Reader(const nlohmann::json& json, std::string file, std::string where = {})
      : json_(json), file_(std::move(file)), where_(std::move(where)) {}

  const nlohmann::json& json() const { return json_; }
  [[noreturn]] void fail(const std::string& message) const;

  bool has(const char* key) const { return json_.is_object() && json_.contains(key); }
  Reader at(const char* key) const;
  Reader at(size_t index) const;
  size_t size() const { return json_.size(); }

  void expectObject() const;
  void expectArray() const;
  // Fails on a key outside `allowed`: a misspelt key would otherwise be ignored silently.
  void onlyKeys(std::initializer_list<const char*> allowed) const;

  std::string string(const char* key) const;
  std::string string(const char* key, const std::string& fallback) const;
  double number(const char* key, double fallback) const;
  double number(const char* key) const;
  bool boolean(const char* key, bool fallback) const;
  Vec3 vec3(const char* key, Vec3 fallback) const;

 private:
  std::string location() const { return where_.empty() ? file_ : file_ + ": " + where_; }
  std::string child(const std::string& part, bool index) const;

  const nlohmann::json& json_;
  std::string file_;
  std::string where_;
};

}  // namespace hantu::animjson
