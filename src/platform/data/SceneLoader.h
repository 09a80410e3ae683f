#pragma once
// Scenes, templates and data assets are JSON files under assets/ (docs/scene-format.md).
// Loading builds every object first, resolves references once all exist, and only then puts
// the objects into the scene, so a broken file fails as a whole with one clear message and
// leaves nothing half-made.
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/core/LoadContext.h"
#include "platform/core/Subsystem.h"

namespace hantu {

class SceneObject;
class World;

// Reads a JSON file (comments allowed); a syntax error names the file, line and column.
nlohmann::json readJsonFile(const std::string& file);
nlohmann::json parseJson(const std::string& text, const std::string& fileForMessages);

// Templates of one world, loaded on first use from assets/templates/NAME.json.
class TemplateLibrary : public Subsystem {
 public:
  // nullptr when the file is missing; throws LoadError when it is malformed.
  SceneObject* find(World& world, const std::string& name);
  void clear(World& world);

 private:
  std::map<std::string, SceneObject*> templates_;
  std::vector<std::string> loading_;  // to refuse a template that contains itself
};

class SceneLoader {
 public:
  // Scenes come from assets/scenes/NAME.json below the asset library's root.
  static void install(World& world);

  // Replaces nothing: adds the scene's objects to the world (the caller unloads first).
  static void loadByName(World& world, const std::string& name);
  static void loadFile(World& world, const std::string& file);
  static void loadDocument(World& world, const nlohmann::json& document, const std::string& file);
  // Adds objects (an array in the scene format) to the live scene; their references may point
  // at each other and at objects already in the scene.
  static std::vector<SceneObject*> addObjects(World& world, const nlohmann::json& objects, const std::string& file);

  // Loads a scene document as far as possible without putting it into the scene (no hooks
  // run), then deletes it; throws LoadError on the first problem.
  // `inspect`, when given, sees the built objects (their components created, no hook run)
  // before they are deleted, for checks that need the whole scene.
  static void checkDocument(World& world, const nlohmann::json& document, const std::string& file,
                            const std::function<void(const std::vector<SceneObject*>& roots)>& inspect = {});

  // Builds one object tree detached from the scene (for templates and validation).
  static SceneObject& buildDetached(World& world, const nlohmann::json& object, LoadContext& ctx);

  static std::string sceneFile(const std::string& name);
  static std::string templateFile(const std::string& name);
};

}  // namespace hantu
