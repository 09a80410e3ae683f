#pragma once
// Assets: things loaded from files under assets/ and shared by every scene (sound clips,
// pictures, models, data records). Each kind registers a loader; fields hold
// std::shared_ptr<Kind>.
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <typeindex>
#include <vector>

#include "platform/core/Handle.h"

namespace hantu {

class LoadContext;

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

// Data assets (records kept as assets, data/DataAsset.h) can also be written inline in a field
// of a scene or template, and their files may name templates, which belong to a world.
struct RecordAssetKind {
  std::string typeName;  // the record's registered name, what "type" says
  std::function<std::shared_ptr<Asset>()> make;  // a new asset holding the record's defaults
  std::function<void*(Asset&)> record;           // the record inside an asset of the kind
  // Loads the file at `path` into `record`; `ctx` resolves the templates it names.
  std::function<void(void* record, const std::string& path, LoadContext& ctx)> loadFile;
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
  // An asset named by a field of a file being loaded (`from`, with its world and templates).
  // A data asset that names templates is loaded once per world, as they belong to one, and
  // again once one of them is gone; any other asset is the one load(kind, path) gives.
  std::shared_ptr<Asset> loadFor(std::type_index kind, const std::string& path, const LoadContext& from);
  void clearCache() {
    cache_.clear();
    recordCache_.clear();
  }

  void registerRecordKind(std::type_index kind, RecordAssetKind recordKind);
  // nullptr for kinds that are not data assets.
  const RecordAssetKind* recordKind(std::type_index kind) const;

 private:
  struct KindInfo {
    std::string name;
    Loader loader;
  };
  struct RecordEntry {
    std::shared_ptr<Asset> asset;
    std::vector<ObjectId> templates;  // what its references point at
  };
  std::string root_;
  std::map<std::type_index, KindInfo> loaders_;
  std::map<std::type_index, RecordAssetKind> recordKinds_;
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> cache_;
  std::map<std::tuple<std::type_index, std::string, const void*>, RecordEntry> recordCache_;
};

}  // namespace hantu
