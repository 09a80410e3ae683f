#pragma once
// Where a load is (file, object, component, field) for error messages, and how references in
// the data are resolved: scene loading resolves them once every object exists; the runner and
// property writes resolve them at once.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace hantu {

class SceneObject;
class World;

class LoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class LoadContext {
 public:
  std::string file;
  World* world = nullptr;
  // Resolves "Player/Model" against the document being loaded (or the live scene).
  std::function<SceneObject*(const std::string& path)> findObject;
  // Resolves a template by name ("Ludah" is assets/templates/Ludah.json).
  std::function<SceneObject*(const std::string& name)> findTemplate;

  // "file: object 'Player': component 'X': field 'List[1].Nama'"
  std::string location() const;
  [[noreturn]] void fail(const std::string& message) const;

  // Scopes push a part of the location while a nested value loads.
  class Scope {
   public:
    enum class Kind { Object, Component, Field, Index };
    Scope(LoadContext& ctx, Kind kind, std::string part);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    LoadContext& ctx_;
    Kind kind_;
    size_t savedSize_;
  };

  // Runs `resolve` now, or after every object exists when references are deferred; the
  // location at the time of the call is restored for its error messages.
  void resolveReference(std::function<void()> resolve);
  void setDeferReferences(bool defer) { defer_ = defer; }
  // Runs every deferred resolution; the first failure throws LoadError.
  void resolveDeferred();

 private:
  struct Deferred {
    std::string file;
    std::vector<std::string> objectPath;
    std::string component;
    std::string field;
    std::function<void()> resolve;
  };
  std::vector<std::string> objectPath_;
  std::string component_;
  std::string field_;
  bool defer_ = false;
  std::vector<Deferred> deferred_;
};

}  // namespace hantu
