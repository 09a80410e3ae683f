#include "platform/core/Asset.h"

namespace hantu {

AssetLibrary& AssetLibrary::instance() {
  static AssetLibrary lib;
  return lib;
}

std::string AssetLibrary::resolve(const std::string& path) const {
  if (path.empty()) throw AssetError("an empty asset path");
  if (path[0] == '/' || path.find('\\') != std::string::npos)
    throw AssetError("asset path '" + path + "' must be relative to the assets folder");
  size_t pos = 0;
  while (pos <= path.size()) {
    size_t slash = path.find('/', pos);
    std::string part = path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
    if (part == "..") throw AssetError("asset path '" + path + "' leaves the assets folder");
    if (slash == std::string::npos) break;
    pos = slash + 1;
  }
  return root_.empty() ? path : root_ + "/" + path;
}

void AssetLibrary::registerLoader(std::type_index kind, std::string kindName, Loader loader) {
  loaders_[kind] = {std::move(kindName), std::move(loader)};
}

const std::string& AssetLibrary::kindName(std::type_index kind) const {
  static const std::string unknown = "asset";
  auto it = loaders_.find(kind);
  return it == loaders_.end() ? unknown : it->second.name;
}

std::shared_ptr<Asset> AssetLibrary::load(std::type_index kind, const std::string& path) {
  auto key = std::make_pair(kind, path);
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  auto loader = loaders_.find(kind);
  if (loader == loaders_.end()) throw AssetError("no loader is registered for assets like '" + path + "'");
  std::shared_ptr<Asset> asset = loader->second.loader(path);
  if (!asset) throw AssetError("could not load '" + path + "'");
  asset->setAssetPath(path);
  cache_[key] = asset;
  return asset;
}

}  // namespace hantu
