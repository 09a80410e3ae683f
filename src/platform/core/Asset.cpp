/*
 * Turns asset paths into shared objects, loading each once and handing out the same pointer
 * afterwards. load() runs the loader registered for the type and caches by type and path.
 * loadFor() handles record kinds, whose files may name templates, and caches an asset that uses
 * templates per world, because those objects belong to one world.
 */
#include "platform/core/Asset.h"

#include "platform/core/LoadContext.h"
#include "platform/core/SceneObject.h"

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
    // Whole path parts are compared, so "a/../b" is refused while "a..b/c" passes.
    if (part == "..") throw AssetError("asset path '" + path + "' leaves the assets folder");
    if (slash == std::string::npos) break;
    pos = slash + 1;
  }
  return root_.empty() ? path : root_ + "/" + path;
}

void AssetLibrary::registerLoader(std::type_index kind, std::string kindName, Loader loader) {
  // Registering a type again replaces its earlier loader.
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
  // A null result or a throwing loader leaves the cache untouched, so the next request tries
  // again.
  if (!asset) throw AssetError("could not load '" + path + "'");
  asset->setAssetPath(path);
  cache_[key] = asset;
  return asset;
}

void AssetLibrary::registerRecordKind(std::type_index kind, RecordAssetKind recordKind) {
  recordKinds_[kind] = std::move(recordKind);
}

const RecordAssetKind* AssetLibrary::recordKind(std::type_index kind) const {
  auto it = recordKinds_.find(kind);
  return it == recordKinds_.end() ? nullptr : &it->second;
}

std::shared_ptr<Asset> AssetLibrary::loadFor(std::type_index kind, const std::string& path, const LoadContext& from) {
  const RecordAssetKind* rk = recordKind(kind);
  if (!rk) return load(kind, path);
  // A file that names no template is the same asset in every world, and for load().
  if (auto it = cache_.find({kind, path}); it != cache_.end()) return it->second;
  auto key = std::make_tuple(kind, path, static_cast<const void*>(from.world));
  if (auto it = recordCache_.find(key); it != recordCache_.end()) {
    bool intact = true;
    // The entry counts as stale once any template it found has been destroyed; it is then erased
    // and the file is loaded afresh.
    for (ObjectId id : it->second.templates) intact = intact && ObjectTable::lookup(id) != nullptr;
    if (intact) return it->second.asset;
    recordCache_.erase(it);
  }
  RecordEntry entry;
  entry.asset = rk->make();
  LoadContext ctx;
  ctx.world = from.world;
  // Scene objects are never found from here, so a shared asset cannot bind to whichever scene
  // loaded it first.
  ctx.findObject = [](const std::string&) -> SceneObject* { return nullptr; };
  if (from.findTemplate)
    ctx.findTemplate = [&entry, &from](const std::string& name) {
      SceneObject* t = from.findTemplate(name);
      // The recorded ids decide below which cache the asset goes to, and let later calls check
      // that the templates still exist.
      if (t) entry.templates.push_back(t->id());
      return t;
    };
  rk->loadFile(rk->record(*entry.asset), path, ctx);
  entry.asset->setAssetPath(path);
  // With no template found, nothing ties the asset to a world, so it goes into the cache that
  // load() reads too.
  if (entry.templates.empty()) return cache_[{kind, path}] = entry.asset;
  return recordCache_.emplace(key, std::move(entry)).first->second.asset;
}

}  // namespace hantu
