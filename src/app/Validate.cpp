// hantu validate: loads every file under assets/ the way the game would, and reports each
// problem as one line. Exits 1 when anything is wrong.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "app/Commands.h"
#include "platform/core/Asset.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/data/SceneLoader.h"
#include "platform/ui/Texture.h"
#include "quests/Obj_Checkpoint.h"

namespace hantu {
namespace {

namespace fs = std::filesystem;

// Lexical, so that an entry the file system cannot resolve (a dangling link, a name too
// long) still gets a name instead of an exception.
std::string relativeName(const fs::path& p, const fs::path& root) {
  fs::path rel = p.lexically_relative(root);
  return (rel.empty() ? p : rel).generic_string();
}

// Every regular file below root, in name order. A folder that cannot be read is a problem
// to report, and the walk goes on past it.
std::vector<fs::path> listFiles(const fs::path& root, std::vector<std::string>& problems) {
  std::vector<fs::path> files;
  std::error_code ec;
  fs::recursive_directory_iterator it(root, fs::directory_options::none, ec);
  if (ec) problems.push_back(root.string() + ": cannot be read (" + ec.message() + ")");
  for (fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    const fs::directory_entry& entry = *it;
    if (entry.is_directory(kind) && !kind) {
      std::error_code open;
      fs::directory_iterator probe(entry.path(), open);
      if (open) {
        problems.push_back(entry.path().string() + ": cannot be read (" + open.message() + ")");
        it.disable_recursion_pending();
      }
    } else if (entry.is_regular_file(kind) && !kind) {
      files.push_back(entry.path());
    }
  }
  if (ec) problems.push_back(root.string() + ": the walk stopped (" + ec.message() + ")");
  std::sort(files.begin(), files.end());
  return files;
}

// Teleport points are numbered by the order of their names, and their unlocks are saved under
// those numbers, so two points with one name have no stable number.
std::vector<std::string> sharedTeleportNames(const std::vector<SceneObject*>& roots) {
  std::map<std::string, int> seen;
  std::vector<SceneObject*> todo(roots.begin(), roots.end());
  while (!todo.empty()) {
    SceneObject* o = todo.back();
    todo.pop_back();
    if (o->getComponent<game::Obj_Checkpoint>()) ++seen[o->name()];
    for (SceneObject* c : o->transform().children()) todo.push_back(c);
  }
  std::vector<std::string> shared;
  for (const auto& [name, count] : seen)
    if (count > 1) shared.push_back(name);
  return shared;
}

// One kind of check per folder; files elsewhere are checked by the asset kind their extension
// names, when one is registered, and JSON files at least for syntax.
void checkFile(World& world, const fs::path& file, const fs::path& root, std::vector<std::string>& problems) {
  std::string rel = relativeName(file, root);
  std::string ext = file.extension().string();
  std::string top = rel.substr(0, rel.find('/'));
  try {
    if (ext == ".json") {
      nlohmann::json doc = readJsonFile(file.string());
      bool scenePart = top == "scenes" && rel.find('/', rel.find('/') + 1) != std::string::npos;
      if (scenePart) {
        // Parts load with the scene that lists them, where their references resolve.
      } else if (top == "scenes") {
        SceneLoader::checkDocument(world, doc, file.string(), [&](const std::vector<SceneObject*>& roots) {
          for (const std::string& name : sharedTeleportNames(roots))
            problems.push_back(file.string() + ": warning: two teleport points are named '" + name +
                               "'; their numbers, and the unlocks saved under them, need names of their own");
        });
      } else if (top == "templates") {
        world.need<TemplateLibrary>().find(world, file.stem().string());
      } else if (doc.is_object() && doc.value("type", "") == "RenderTexture") {
        // A picture that a camera draws into, not a data asset.
        try {
          Texture::parseRenderTarget(doc.dump());
        } catch (const std::runtime_error& e) {
          problems.push_back(file.string() + ": " + e.what());
        }
      } else if (doc.is_object() && doc.contains("type") && doc["type"].is_string()) {
        const TypeInfo* type = Registry::instance().find(doc["type"].get<std::string>());
        if (!type) throw LoadError(file.string() + ": unknown data asset type '" + doc["type"].get<std::string>() + "'");
        // As a scene that names the file would load it: the templates it names resolve.
        LoadContext from;
        from.file = file.string();
        from.world = &world;
        from.findTemplate = [&world](const std::string& name) { return world.need<TemplateLibrary>().find(world, name); };
        std::shared_ptr<Asset> asset = AssetLibrary::instance().loadFor(type->type, rel, from);
        for (const std::string& problem : asset->problems()) problems.push_back(file.string() + ": " + problem);
      }
    }
  } catch (const std::exception& e) {
    problems.push_back(e.what());
  }
}

}  // namespace

int runValidate(int argc, char** argv) {
  fs::path root = argc > 1 ? fs::path(argv[1]) : fs::path(assetsRoot());
  std::error_code rootError;
  if (!fs::is_directory(root, rootError)) {
    std::fprintf(stderr, "hantu validate: no assets folder at %s\n", root.string().c_str());
    return 2;
  }
  AssetLibrary::instance().setRoot(root.string());
  Log::setEchoToStderr(false);
  std::vector<std::string> problems;
  int listener = Log::addListener([&](LogKind kind, const std::string& line) {
    if (kind != LogKind::Developer) problems.push_back(line);
  });
  std::vector<fs::path> files = listFiles(root, problems);
  World world;
  for (const fs::path& f : files) checkFile(world, f, root, problems);
  Log::removeListener(listener);
  for (const std::string& p : problems) std::printf("%s\n", p.c_str());
  std::printf("%zu files checked, %zu problem%s\n", files.size(), problems.size(), problems.size() == 1 ? "" : "s");
  return problems.empty() ? 0 : 1;
}

}  // namespace hantu
