/*
 * Builds materials from JSON text and hooks that into the asset library. The loader resolves the
 * path, reads the file and hands its text to parse, which fills a default material through the
 * registered field list. A failure at any of these three steps is logged and answered with a
 * placeholder, while parse itself throws to a direct caller.
 */
#include "platform/render/Material.h"

#include <nlohmann/json.hpp>

#include "platform/core/DataFile.h"
#include "platform/core/LoadContext.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/ui/Texture.h"

namespace hantu {

// The placeholder flag is not listed, as it is set in code and not by data.
HANTU_RECORD(Material) {
  t.field("color", &Material::color);
  t.field("mainTexture", &Material::mainTexture);
  t.field("mainTextureOffset", &Material::mainTextureOffset);
  t.field("mainTextureScale", &Material::mainTextureScale);
  t.field("unlit", &Material::unlit);
}

std::shared_ptr<Material> Material::instantiate() const {
  // The copy shares the original's texture pointer; the colour, offset and scale become its own.
  auto m = std::make_shared<Material>(*this);
  m->setAssetPath(assetPath().empty() ? "(instance)" : assetPath() + " (instance)");
  return m;
}

std::shared_ptr<Material> Material::makePlaceholder(const std::string& name) {
  auto m = std::make_shared<Material>();
  // Magenta and unlit, so it stands out whatever the scene's lights are.
  m->color = {1, 0, 1, 1};
  m->unlit = true;
  m->placeholder = true;
  m->setAssetPath(name);
  return m;
}

std::shared_ptr<Material> Material::parse(const std::string& text, const std::string& file) {
  Json json;
  try {
    json = parseDataJson(text, file);
  } catch (const LoadError& e) {
    // LoadError is turned into the std::runtime_error that callers of parse are promised, with its
    // message kept.
    throw std::runtime_error(e.what());
  }
  if (!json.is_object()) throw std::runtime_error("a material is a JSON object");
  const TypeInfo* info = Registry::instance().find(typeid(Material));
  // Starts from the member defaults, so an empty object still yields a usable white, lit material.
  auto m = std::make_shared<Material>();
  LoadContext ctx;
  ctx.file = file;
  try {
    // "type" may name the kind, as in data assets.
    if (json.contains("type") && json["type"] != "Material") throw std::runtime_error("a material has \"type\": \"Material\"");
    loadFields(*info, m.get(), json, ctx, {"type"});
  } catch (const LoadError& e) {
    throw std::runtime_error(e.what());
  }
  return m;
}

namespace {

bool registerMaterialLoader() {
  AssetLibrary::instance().registerLoader(typeid(Material), "material", [](const std::string& path) {
    std::string file;
    try {
      file = AssetLibrary::instance().resolve(path);
    } catch (const AssetError& e) {
      Log::warning("material '" + path + "': " + e.what() + "; showing magenta");
      return std::shared_ptr<Asset>(Material::makePlaceholder(path));
    }
    std::string text;
    try {
      text = readDataFile(file);
    } catch (const FileReadError& e) {
      Log::warning("material '" + path + "' could not be opened (" + e.what() + "); showing magenta");
      return std::shared_ptr<Asset>(Material::makePlaceholder(path));
    }
    try {
      return std::shared_ptr<Asset>(Material::parse(text, path));
    } catch (const std::exception& e) {
      Log::warning("material '" + path + "' is malformed (" + e.what() + "); showing magenta");
      return std::shared_ptr<Asset>(Material::makePlaceholder(path));
    }
  });
  return true;
}
// Initialising this constant is what runs the registration at start-up; its value carries nothing.
[[maybe_unused]] const bool materialLoaderRegistered = registerMaterialLoader();

}  // namespace
}  // namespace hantu
