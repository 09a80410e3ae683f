#pragma once
// Assets: things loaded from files under assets/ and shared by every scene (sound clips,
// pictures, models, data records). Each kind registers a loader; fields hold
// std::shared_ptr<Kind>.
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

namespace hantu {

class Asset {
 public:
  virtual ~Asset() = default;
  // The name it was loaded by ("sounds/coin.wav", "data/QuestUtama").
  const std::string& assetPath() const { return assetPath_; }
  void setAssetPath(std::string p) { assetPath_ = std::move(p); }
  // What the data gets wrong that loading alone does not catch (rules the code relies on),
  // one line each; `hantu validate` reports them with the file's name.
  virtual std::vector<std::string> problems() const { return {}; }

 private:
  std::string assetPath_;
};

class AssetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Loads and caches assets by kind and path. Loaders throw AssetError with a clear message.
class AssetLibrary {
 public:
  using Loader = std::function<std::shared_ptr<Asset>(const std::string& path)>;

  static AssetLibrary& instance();

  void setRoot(std::string root) { root_ = std::move(root); }
  const std::string& root() const { return root_; }
  // Absolute file name of a path below the assets folder; rejects paths that leave it.
  std::string resolve(const std::string& path) const;

  void registerLoader(std::type_index kind, std::string kindName, Loader loader);
  bool hasLoader(std::type_index kind) const { return loaders_.count(kind) != 0; }
  const std::string& kindName(std::type_index kind) const;

  std::shared_ptr<Asset> load(std::type_index kind, const std::string& path);
  template <class T>
  std::shared_ptr<T> load(const std::string& path) {
    return std::static_pointer_cast<T>(load(typeid(T), path));
  }
  void clearCache() { cache_.clear(); }

 private:
  struct KindInfo {
    std::string name;
    Loader loader;
  };
  std::string root_;
  std::map<std::type_index, KindInfo> loaders_;
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> cache_;
};

}  // namespace hantu
