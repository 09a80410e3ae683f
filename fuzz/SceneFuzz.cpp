// Scenes and templates: parse, check, load into a live world, run a few frames, unload.
#include <nlohmann/json.hpp>

#include "FuzzInput.h"
#include "platform/core/Asset.h"
#include "platform/core/DataFile.h"
#include "platform/core/LoadContext.h"
#include "platform/core/World.h"
#include "platform/data/SceneLoader.h"

using namespace hantu;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quietLog();
  nlohmann::json doc;
  try {
    doc = parseDataJson(fuzz::text(data, size), "fuzz.json");
  } catch (const LoadError&) {
    return 0;
  }
  World world;
  SceneLoader::install(world);
  try {
    // A document with "objects" is a scene; anything else is tried as one template object.
    if (doc.is_object() && doc.contains("objects")) {
      SceneLoader::loadDocument(world, doc, "fuzz.json");
    } else {
      LoadContext ctx;
      ctx.file = "fuzz.json";
      SceneObject& root = SceneLoader::buildDetached(world, doc, ctx);
      world.markTemplate(root);
      world.clone(root);
    }
  } catch (const LoadError&) {
    return 0;
  } catch (const AssetError&) {
    return 0;
  }
  for (int frame = 0; frame < 3; ++frame) world.step(1.0f / 60.0f);
  world.unloadScene();
  return 0;
}
