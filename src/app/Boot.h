#pragma once
// Start-up shared by every mode of the executable: where the assets are, the saved progress
// store and the log file in the data folder, and the scene loader.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>

namespace hantu {

class World;

using StoredValue = std::variant<int, std::string>;

// The saved progress store as the tools see it.
class ProgressStore {
 public:
  virtual ~ProgressStore() = default;
  virtual std::optional<StoredValue> get(const std::string& key) const = 0;
  virtual void setInt(const std::string& key, int value) = 0;
  virtual void setString(const std::string& key, const std::string& value) = 0;
  // Every key, in key order.
  virtual std::map<std::string, StoredValue> all() const = 0;
};

class BootError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The assets folder: the --assets flag when given, else $HANTU_ASSETS, else the source tree's.
std::string assetsRoot(const std::string& flag = {});

// What a mode opens before its first scene and closes at exit.
class Session {
 public:
  struct Options {
    std::string assets;  // empty: assetsRoot()
    // Empty: a fresh temporary folder, removed when the session ends.
    std::string dataDir;
    bool echoLogToStderr = true;
  };

  // Throws BootError when the data folder, the store or the log file cannot be opened.
  explicit Session(const Options& options);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  ProgressStore& store() { return *store_; }
  const std::string& dataDir() const { return dataDir_; }
  const std::string& assets() const { return assets_; }

  // Loads the first scene with `load`; unlike the loads the game asks for later, a failure
  // throws (LoadError), so the mode can stop. Afterwards scene loads go through the scene
  // loader.
  static void loadFirstScene(World& world, const std::string& name, const std::function<void(World&)>& load);

 private:
  std::string assets_;
  std::string dataDir_;
  bool temporary_ = false;
  std::unique_ptr<ProgressStore> store_;
};

// File names inside the data folder.
inline constexpr const char* kStoreFileName = "progress.sqlite";
inline constexpr const char* kLogFileName = "hantu.log";

}  // namespace hantu
