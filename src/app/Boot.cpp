#include "app/Boot.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/core/Asset.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/SceneLoader.h"

#ifndef HANTU_SOURCE_DIR
#error "HANTU_SOURCE_DIR names the source tree, for its assets folder"
#endif

namespace hantu {
namespace {

namespace fs = std::filesystem;

// Stands in for the saved progress store until the services module provides it.
class MemoryStore final : public ProgressStore {
 public:
  std::optional<StoredValue> get(const std::string& key) const override {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
  }
  void setInt(const std::string& key, int value) override { values_[key] = value; }
  void setString(const std::string& key, const std::string& value) override { values_[key] = value; }
  std::map<std::string, StoredValue> all() const override { return values_; }

 private:
  std::map<std::string, StoredValue> values_;
};

std::string makeTemporaryFolder() {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec) throw BootError("no temporary folder: " + ec.message());
  std::string pattern = (base / "hantu-sim-XXXXXX").string();
  // mkdtemp creates the folder with a unique name, so two runs never share one.
  if (!mkdtemp(pattern.data())) throw BootError("cannot create a temporary folder in " + base.string());
  return pattern;
}

}  // namespace

std::string assetsRoot(const std::string& flag) {
  if (!flag.empty()) return flag;
  if (const char* env = std::getenv("HANTU_ASSETS"); env && *env) return env;
  return std::string(HANTU_SOURCE_DIR) + "/assets";
}

Session::Session(const Options& options) {
  assets_ = assetsRoot(options.assets);
  std::error_code ec;
  if (!fs::is_directory(assets_, ec)) throw BootError("the assets folder '" + assets_ + "' does not exist");
  AssetLibrary::instance().setRoot(assets_);

  if (options.dataDir.empty()) {
    dataDir_ = makeTemporaryFolder();
    temporary_ = true;
  } else {
    dataDir_ = options.dataDir;
    if (fs::exists(dataDir_, ec) && !fs::is_directory(dataDir_, ec))
      throw BootError("the data folder '" + dataDir_ + "' is not a folder");
    fs::create_directories(dataDir_, ec);
    if (ec) throw BootError("cannot create the data folder '" + dataDir_ + "': " + ec.message());
  }

  Log::setEchoToStderr(options.echoLogToStderr);
  if (!Log::setFile((fs::path(dataDir_) / kLogFileName).string()))
    throw BootError("cannot open the log file in '" + dataDir_ + "'");
  store_ = std::make_unique<MemoryStore>();
}

Session::~Session() {
  store_.reset();
  Log::setFile("");
  Log::setEchoToStderr(true);
  if (temporary_) {
    std::error_code ec;
    fs::remove_all(dataDir_, ec);
  }
}

void Session::loadFirstScene(World& world, const std::string& name, const std::function<void(World&)>& load) {
  // Through the world's own scene change, so that subsystems hear of the new scene as they do
  // of every later one.
  world.setSceneLoader([&load](World& w, const std::string&) { load(w); });
  try {
    world.loadSceneNow(name);
  } catch (...) {
    SceneLoader::install(world);
    throw;
  }
  SceneLoader::install(world);
}

}  // namespace hantu
