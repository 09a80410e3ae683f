#pragma once
// Start-up shared by every mode of the executable: where the assets are, the data folder with
// the saved progress store and the log file, and the first scene.
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace hantu {

class SettingsStore;
class World;

class BootError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The assets folder: the --assets flag when given, else $HANTU_ASSETS, else the one that goes
// with the running program (assetsBeside its folder).
std::string assetsRoot(const std::string& flag = {});

// The assets of a program in `programFolder`: the `assets` folder beside it (in a build tree,
// where the build links the source tree's assets there), else an installed game's
// `../share/hantu/assets`, which is also the answer, for the error message, when neither exists.
std::string assetsBeside(const std::filesystem::path& programFolder);

// What a mode opens before its first scene and closes at exit. While a session is open its
// store is the game's (Progress) and the log file in its data folder receives every line.
class Session {
 public:
  struct Options {
    std::string assets;  // empty: assetsRoot()
    // Created when missing (mode 0700). Empty: a fresh temporary folder of the session's own,
    // removed when it ends.
    std::string dataDir;
    bool echoLogToStderr = true;
  };

  // Throws BootError when the assets, the data folder, the store or the log file cannot be
  // opened; nothing is left behind then.
  explicit Session(const Options& options);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  SettingsStore& store() { return *store_; }
  const std::string& dataDir() const { return dataDir_; }
  const std::string& assets() const { return assets_; }

  // Loads the first scene with `load`; unlike the loads the game asks for later, a failure
  // throws (LoadError), so the mode can stop. Afterwards scene loads go through the scene
  // loader.
  static void loadFirstScene(World& world, const std::string& name, const std::function<void(World&)>& load);

 private:
  void close();

  std::string assets_;
  std::string dataDir_;
  bool temporary_ = false;
  std::unique_ptr<SettingsStore> store_;
};

}  // namespace hantu
