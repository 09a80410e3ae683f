/*
 * Finds the assets folder and opens what a run needs before its first scene: the data folder, then
 * the log file and the saved progress store inside it. The Session constructor takes these steps
 * in that order and throws BootError when one fails. close() undoes them, both for the destructor
 * and for a constructor that stops halfway. loadFirstScene runs the first load through the world
 * with a loader of its own, then installs the ordinary one.
 */
#include "app/Boot.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/core/Asset.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/SceneLoader.h"
#include "platform/store/DataFolder.h"
#include "platform/store/Progress.h"
#include "platform/store/SettingsStore.h"

namespace hantu {
namespace {

namespace fs = std::filesystem;

std::string makeTemporaryFolder() {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec) throw BootError("no temporary folder: " + ec.message());
  // mkdtemp writes the real name over the six X's in this buffer, so the same string is the
  // folder's path afterwards.
  std::string pattern = (base / "hantu-sim-XXXXXX").string();
  // A unique name, made by the system (mode 0700), so two runs never share a store.
  if (!mkdtemp(pattern.data())) throw BootError("cannot create a temporary folder in " + base.string());
  return pattern;
}

}  // namespace

std::string assetsBeside(const std::filesystem::path& programFolder) {
  std::error_code ec;
  fs::path beside = programFolder / "assets";
  if (fs::is_directory(beside, ec)) return beside.string();
  return (programFolder.parent_path() / "share" / "hantu" / "assets").string();
}

std::string assetsRoot(const std::string& flag) {
  if (!flag.empty()) return flag;
  if (const char* env = std::getenv("HANTU_ASSETS"); env && *env) return env;
  std::error_code ec;
  fs::path program = fs::canonical("/proc/self/exe", ec);
  if (ec) return "assets";
  return assetsBeside(program.parent_path());
}

Session::Session(const Options& options) {
  try {
    assets_ = assetsRoot(options.assets);
    std::error_code ec;
    if (!fs::is_directory(assets_, ec)) throw BootError("the assets folder '" + assets_ + "' does not exist");
    AssetLibrary::instance().setRoot(assets_);

    if (options.dataDir.empty()) {
      dataDir_ = makeTemporaryFolder();
      // Set only once the folder exists, so that close() deletes a folder made here and not one
      // the caller named.
      temporary_ = true;
    } else {
      if (!options.dataDir.empty() && fs::exists(options.dataDir, ec) && !fs::is_directory(options.dataDir, ec))
        throw BootError("the data folder '" + options.dataDir + "' is not a folder");
      dataDir_ = userDataFolder(options.dataDir);
      if (dataDir_.empty()) throw BootError("no data folder could be made (see the warning above)");
    }

    if (!Log::setFile(logFilePath(dataDir_))) throw BootError("cannot open the log file " + logFilePath(dataDir_));
    store_ = SettingsStore::open(progressStorePath(dataDir_));
    if (!store_) throw BootError("cannot open the saved progress store " + progressStorePath(dataDir_));
    Progress::use(store_.get());
    Log::setEchoToStderr(options.echoLogToStderr);
  } catch (const fs::filesystem_error& e) {
    close();
    throw BootError(std::string("the data folder cannot be used: ") + e.code().message());
  } catch (...) {
    // No destructor runs for a constructor that throws, so what was opened so far is undone here.
    close();
    throw;
  }
}

Session::~Session() { close(); }

void Session::close() {
  // Progress lets go of the store before the store is destroyed, so it keeps no dangling pointer.
  Progress::use(nullptr);
  store_.reset();
  Log::setFile("");
  Log::setEchoToStderr(true);
  if (temporary_) {
    std::error_code ec;
    fs::remove_all(dataDir_, ec);
    temporary_ = false;
  }
}

void Session::loadFirstScene(World& world, const std::string& name, const std::function<void(World&)>& load) {
  // Through the world's own scene change, so that subsystems hear of the first scene as they
  // do of every later one.
  world.setSceneLoader([&load](World& w, const std::string&) { load(w); });
  // The loader set above holds `load` by reference, so both ways out replace it before this
  // function returns.
  try {
    world.loadSceneNow(name);
  } catch (...) {
    SceneLoader::install(world);
    throw;
  }
  SceneLoader::install(world);
}

}  // namespace hantu
