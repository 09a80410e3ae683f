/*
 * Turns parsed JSON into detached SceneObject trees for scenes, parts and templates, and into
 * filled records for data assets. A scene goes from name to path to JSON to buildDocument, which
 * gathers the scene's own objects and those of its parts as segments for buildAll. There the trees
 * are built recursively with references deferred, then resolved once the roots of all segments
 * exist, and the caller adds them to the world or discards them. A LoadContext carries the current
 * file, the open scopes and the lookups along the way. Template instances are clones of originals
 * that TemplateLibrary builds by the same route on first use.
 */
#include "platform/data/SceneLoader.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/core/Asset.h"
#include "platform/core/DataFile.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/data/DataAsset.h"

namespace hantu {
namespace {

using Json = nlohmann::json;
using Kind = LoadContext::Scope::Kind;

// Shared by plain objects and template instances. A new object key must be added here too, or
// requireKnownKeys rejects the files that use it.
const std::vector<std::string> kObjectKeys = {"name", "tag", "layer", "active", "position", "rotation",
                                              "scale", "components", "children", "keepAcrossScenes",
                                              "template", "override"};

// A misspelt key such as "postion" stops the load instead of leaving the object silently at its
// default.
void requireKnownKeys(const Json& j, LoadContext& ctx) {
  for (auto it = j.begin(); it != j.end(); ++it)
    if (std::find(kObjectKeys.begin(), kObjectKeys.end(), it.key()) == kObjectKeys.end())
      ctx.fail("an object has no key '" + it.key() + "'");
}

template <class T>
T readValue(const Json& j, LoadContext& ctx, const char* key) {
  // Value-initialised, so a number starts at 0 and a flag at false before the type's loader fills
  // it in.
  T value{};
  LoadContext::Scope scope(ctx, Kind::Field, key);
  typeOf<T>().load(&value, j, ctx);
  return value;
}

// Touches only what the JSON mentions. A plain object keeps its defaults for the rest, and a
// template instance keeps what it was cloned with.
void applyPlacement(SceneObject& o, const Json& j, LoadContext& ctx) {
  if (j.contains("tag")) o.setTag(readValue<std::string>(j["tag"], ctx, "tag"));
  if (j.contains("layer")) {
    int layer = readValue<int>(j["layer"], ctx, "layer");
    // Both ends are allowed: 0 and 31 pass, -1 and 32 fail before setLayer is reached.
    if (layer < 0 || layer > 31) ctx.fail("layer " + std::to_string(layer) + " is outside 0..31");
    o.setLayer(layer);
  }
  if (j.contains("active")) o.setActive(readValue<bool>(j["active"], ctx, "active"));
  Transform& t = o.transform();
  if (j.contains("position")) t.setLocalPosition(readValue<Vec3>(j["position"], ctx, "position"));
  if (j.contains("rotation")) t.setLocalRotation(readValue<Quat>(j["rotation"], ctx, "rotation"));
  if (j.contains("scale")) t.setLocalScale(readValue<Vec3>(j["scale"], ctx, "scale"));
}

void loadComponent(SceneObject& o, const Json& j, LoadContext& ctx) {
  if (!j.is_object()) ctx.fail("a component is an object with a \"type\"");
  if (!j.contains("type") || !j["type"].is_string()) ctx.fail("a component needs a \"type\"");
  std::string typeName = j["type"].get<std::string>();
  // Opened once the type name is known, so the failures below are raised inside this component's
  // scope.
  LoadContext::Scope scope(ctx, Kind::Component, typeName);
  const TypeInfo* type = Registry::instance().find(typeName);
  if (!type || type->kind != TypeInfo::Kind::Component) ctx.fail("unknown component type");
  if (!type->create) ctx.fail("this component type cannot be created from data");
  Component* c = o.addComponent(*type);
  if (j.contains("enabled")) c->setEnabled(readValue<bool>(j["enabled"], ctx, "enabled"));
  // The last argument lists the keys already dealt with here, as opposed to the fields of the
  // component type.
  loadFields(*type, c, j, ctx, {"type", "enabled"});
}

// "Child/Path:Type" or "Type" for the root.
void applyOverride(SceneObject& root, const std::string& key, const Json& fields, LoadContext& ctx) {
  // Splits at the last colon: "Body/Arm:Health" gives path "Body/Arm" and type "Health", while
  // plain "Health" gives an empty path and so the root.
  size_t colon = key.rfind(':');
  std::string path = colon == std::string::npos ? "" : key.substr(0, colon);
  std::string typeName = colon == std::string::npos ? key : key.substr(colon + 1);
  SceneObject* target = &root;
  if (!path.empty()) {
    Transform* t = root.transform().find(path);
    if (!t) ctx.fail("the template has no child '" + path + "' to override");
    target = &t->object();
  }
  LoadContext::Scope scope(ctx, Kind::Component, typeName);
  const TypeInfo* type = Registry::instance().find(typeName);
  if (!type) ctx.fail("unknown component type");
  // An override changes a component that is already on the object and never adds one, so a type
  // the template's object lacks is an error.
  Component* c = target->getComponent(*type);
  if (!c) ctx.fail("the template's object '" + target->name() + "' has no such component to override");
  if (!fields.is_object()) ctx.fail("an override is an object of fields");
  if (fields.contains("enabled")) c->setEnabled(readValue<bool>(fields["enabled"], ctx, "enabled"));
  loadFields(*type, c, fields, ctx, {"enabled"});
}

SceneObject& build(World& world, const Json& j, LoadContext& ctx);

// For a template instance these children come on top of the ones cloned from the template.
void buildChildren(World& world, SceneObject& parent, const Json& j, LoadContext& ctx) {
  if (!j.contains("children")) return;
  const Json& children = j["children"];
  if (!children.is_array()) ctx.fail("\"children\" is an array of objects");
  for (const Json& c : children) {
    SceneObject& child = build(world, c, ctx);
    // The child is attached after build has returned it, so its own components and children are
    // already in place.
    child.transform().setParent(&parent.transform(), false);
  }
}

// Builds one object with everything below it and returns it detached. A "template" key selects the
// clone route, where "components" is refused; without it the object is made from scratch and
// "override" is refused.
SceneObject& build(World& world, const Json& j, LoadContext& ctx) {
  if (!j.is_object()) ctx.fail("expected an object, got " + jsonTypeName(j));
  // A name that is not a string is read as empty here, so the next line can report it in the
  // loader's own words instead of the JSON library throwing.
  std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : std::string();
  if (j.contains("name") && !j["name"].is_string()) ctx.fail("an object's \"name\" is a string");
  if (j.contains("template")) {
    if (!j["template"].is_string()) ctx.fail("\"template\" names a template");
    std::string templateName = j["template"].get<std::string>();
    LoadContext::Scope scope(ctx, Kind::Object, name.empty() ? templateName : name);
    requireKnownKeys(j, ctx);
    if (j.contains("components")) ctx.fail("a template instance changes components through \"override\"");
    // May load the template's file right now, which comes back into build with a context of its
    // own.
    SceneObject* original = world.need<TemplateLibrary>().find(world, templateName);
    if (!original) ctx.fail("no template named '" + templateName + "'");
    // The name, placement and overrides below go to the clone; the original stays as it is for
    // later instances.
    SceneObject& o = world.cloneDetached(*original);
    if (!name.empty()) o.setName(name);
    applyPlacement(o, j, ctx);
    // Runs before the instance's own "children" are built, so an override path can reach only
    // objects that came with the template.
    if (j.contains("override")) {
      if (!j["override"].is_object()) ctx.fail("\"override\" maps \"Type\" or \"Child/Path:Type\" to fields");
      for (auto it = j["override"].begin(); it != j["override"].end(); ++it)
        applyOverride(o, it.key(), it.value(), ctx);
    }
    buildChildren(world, o, j, ctx);
    return o;
  }
  // Covers both a missing name and an empty string.
  if (name.empty()) name = "Object";
  LoadContext::Scope scope(ctx, Kind::Object, name);
  requireKnownKeys(j, ctx);
  if (j.contains("override")) ctx.fail("\"override\" belongs to template instances");
  SceneObject& o = world.createDetached(name);
  applyPlacement(o, j, ctx);
  if (j.contains("components")) {
    const Json& components = j["components"];
    if (!components.is_array()) ctx.fail("\"components\" is an array");
    for (const Json& c : components) loadComponent(o, c, ctx);
  }
  buildChildren(world, o, j, ctx);
  return o;
}

// Resolves a path whose first step is a root's name: "Player/Arm/Hand" looks for a root "Player"
// and then "Arm/Hand" below it. Without a slash the whole path is the root's name.
SceneObject* findInRoots(const std::vector<SceneObject*>& roots, const std::string& path) {
  size_t slash = path.find('/');
  std::string first = path.substr(0, slash);
  std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
  for (SceneObject* r : roots) {
    if (r->name() != first) continue;
    if (rest.empty()) return r;
    // A root of the right name that lacks the child does not end the search, as another root may
    // share the name.
    if (Transform* t = r->transform().find(rest)) return &t->object();
  }
  return nullptr;
}

// Turns a read failure into LoadError, the type that loadDataAsset catches and converts.
std::string readFile(const std::string& file) {
  try {
    return readDataFile(file);
  } catch (const FileReadError& e) {
    throw LoadError(e.what());
  }
}

// One file's share of a document's objects: a scene's own, or one of its parts.
struct Segment {
  std::string file;
  // Borrowed, not owned: the JSON it points at must outlive the buildAll call.
  const Json* objects;
};

// Builds the objects of a document, resolves their references, and either hands them over or
// deletes them all on the first error. Every segment sees the objects of the others.
std::vector<SceneObject*> buildAll(World& world, const std::vector<Segment>& segments, LoadContext& ctx,
                                   const std::function<SceneObject*(const std::string&)>& fallback) {
  std::vector<SceneObject*> roots;
  ctx.world = &world;
  // An object may refer to one that is built later or comes from another segment, so references
  // wait until all roots are there.
  ctx.setDeferReferences(true);
  ctx.findObject = [&roots, &fallback](const std::string& path) -> SceneObject* {
    if (SceneObject* o = findInRoots(roots, path)) return o;
    // Reached when no new root matches. Without a fallback the path stays unresolved.
    return fallback ? fallback(path) : nullptr;
  };
  ctx.findTemplate = [&world](const std::string& name) { return world.need<TemplateLibrary>().find(world, name); };
  try {
    for (const Segment& segment : segments) {
      // Switched for each segment so that an error names the part it came from. The context is
      // left at the last segment's file afterwards.
      ctx.file = segment.file;
      if (!segment.objects->is_array()) ctx.fail("\"objects\" is an array");
      for (const Json& j : *segment.objects) roots.push_back(&build(world, j, ctx));
    }
    ctx.resolveDeferred();
  } catch (...) {
    // Deletes the roots finished so far, then passes the original error on to the caller.
    for (SceneObject* r : roots) world.discardDetached(*r);
    throw;
  }
  // The lambda refers to the local roots and to the fallback parameter, both gone after the
  // return, so it must not stay in the caller's context.
  ctx.findObject = nullptr;
  return roots;
}

// For a single list of objects. Its file name is taken from ctx.file, which the caller has to set
// first.
std::vector<SceneObject*> buildAll(World& world, const Json& objects, LoadContext& ctx,
                                   const std::function<SceneObject*(const std::string&)>& fallback) {
  return buildAll(world, {Segment{ctx.file, &objects}}, ctx, fallback);
}

}  // namespace

Json parseJson(const std::string& text, const std::string& file) { return parseDataJson(text, file); }

Json readJsonFile(const std::string& file) { return parseJson(readFile(file), file); }

// Only forms the path, "Level1" becoming "scenes/Level1.json" before it is resolved; whether the
// file exists is for the caller to check.
std::string SceneLoader::sceneFile(const std::string& name) {
  return AssetLibrary::instance().resolve("scenes/" + name + ".json");
}

std::string SceneLoader::templateFile(const std::string& name) {
  return AssetLibrary::instance().resolve("templates/" + name + ".json");
}

// Load errors stop here: a scene that fails is logged for the designer and the exception does not
// reach the world that asked for it.
void SceneLoader::install(World& world) {
  world.setSceneLoader([](World& w, const std::string& name) {
    try {
      loadByName(w, name);
    } catch (const std::exception& e) {
      Log::designerError(std::string("scene '") + name + "' was not loaded: " + e.what());
    }
  });
}

void SceneLoader::loadByName(World& world, const std::string& name) {
  std::string file;
  try {
    file = sceneFile(name);
  } catch (const AssetError& e) {
    // Rethrown as LoadError with the scene's name, so a bad path is reported like other load
    // failures.
    throw LoadError(std::string("scene '") + name + "': " + e.what());
  }
  if (!std::filesystem::exists(file)) throw LoadError("no scene named '" + name + "' (" + file + ")");
  loadFile(world, file);
}

void SceneLoader::loadFile(World& world, const std::string& file) {
  loadDocument(world, readJsonFile(file), file);
}

namespace {

// Stands in for a missing "objects" list. It lives at namespace scope because a Segment keeps a
// pointer to it.
const Json kNoObjects = Json::array();

// A part is a file of objects that belong to one scene ({"objects": [...]}); the scene names
// its parts, and their objects load as if written in the scene itself.
Json readPart(const Json& entry, LoadContext& ctx) {
  if (!entry.is_string()) ctx.fail("\"parts\" lists paths below assets/");
  std::string path = entry.get<std::string>();
  std::string file;
  try {
    file = AssetLibrary::instance().resolve(path);
  } catch (const AssetError& e) {
    ctx.fail(std::string("part '") + path + "': " + e.what());
  }
  if (!std::filesystem::is_regular_file(file)) ctx.fail("no scene part '" + path + "'");
  Json part = readJsonFile(file);
  // From here on the problem lies in the part, so a separate context makes the errors name the
  // part's file and not the scene's.
  LoadContext partCtx;
  partCtx.file = file;
  if (!part.is_object()) partCtx.fail("a scene part is an object with \"objects\"");
  for (auto it = part.begin(); it != part.end(); ++it)
    if (it.key() != "objects") partCtx.fail("a scene part has no key '" + it.key() + "'");
  // Gives a part without "objects" an empty list, so that buildDocument has an array to point at.
  if (!part.contains("objects")) part["objects"] = Json::array();
  // Added after the key check, so it cannot clash with a "file" key from the part itself, which
  // would have been refused. buildDocument reads it back for the segment.
  part["file"] = file;
  return part;
}

std::vector<SceneObject*> buildDocument(World& world, const Json& doc, LoadContext& ctx) {
  if (!doc.is_object()) ctx.fail("a scene is an object with \"objects\"");
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "name" && it.key() != "objects" && it.key() != "parts")
      ctx.fail("a scene has no key '" + it.key() + "'");
  if (doc.contains("name") && !doc["name"].is_string()) ctx.fail("a scene's \"name\" is a string");
  std::vector<Json> parts;
  if (doc.contains("parts")) {
    if (!doc["parts"].is_array()) ctx.fail("\"parts\" lists paths below assets/");
    for (const Json& entry : doc["parts"]) parts.push_back(readPart(entry, ctx));
  }
  std::vector<Segment> segments{{ctx.file, doc.contains("objects") ? &doc["objects"] : &kNoObjects}};
  // The segments point into the elements of `parts`, so nothing may be added to that vector from
  // here on; growing it would move them.
  for (const Json& part : parts) segments.push_back({part["file"].get<std::string>(), &part["objects"]});
  std::string sceneFile = ctx.file;
  std::vector<SceneObject*> roots = buildAll(world, segments, ctx, nullptr);
  // Undoes the file switching in buildAll, so later errors raised through this context name the
  // scene again.
  ctx.file = sceneFile;
  return roots;
}
}  // namespace

// The world is changed only after the whole document has been built, so a failed load leaves its
// scene name and objects alone. A document without a "name" keeps the current scene name.
void SceneLoader::loadDocument(World& world, const Json& doc, const std::string& file) {
  LoadContext ctx;
  ctx.file = file;
  std::vector<SceneObject*> roots = buildDocument(world, doc, ctx);
  if (doc.contains("name")) world.setSceneName(doc["name"].get<std::string>());
  world.addToScene(roots);
}

void SceneLoader::checkDocument(World& world, const Json& doc, const std::string& file,
                                const std::function<void(const std::vector<SceneObject*>&)>& inspect) {
  LoadContext ctx;
  ctx.file = file;
  std::vector<SceneObject*> roots = buildDocument(world, doc, ctx);
  try {
    if (inspect) inspect(roots);
  } catch (...) {
    // The check owns the built objects, so they have to go even when `inspect` rejects them by
    // throwing.
    for (SceneObject* r : roots) world.discardDetached(*r);
    throw;
  }
  for (SceneObject* r : roots) world.discardDetached(*r);
}

// New objects are searched before the live scene, so a path that matches both refers to the new
// one.
std::vector<SceneObject*> SceneLoader::addObjects(World& world, const Json& objects, const std::string& file) {
  LoadContext ctx;
  ctx.file = file;
  std::vector<SceneObject*> roots =
      buildAll(world, objects, ctx, [&world](const std::string& path) { return world.findByPath(path); });
  world.addToScene(roots);
  return roots;
}

SceneObject& SceneLoader::buildDetached(World& world, const Json& object, LoadContext& ctx) {
  // Wrapping the object in an array gives exactly one root on success, which makes front() valid.
  // With no fallback, references resolve only within this tree.
  std::vector<SceneObject*> roots = buildAll(world, Json::array({object}), ctx, nullptr);
  return *roots.front();
}

// Templates ----------------------------------------------------------------------------------

SceneObject* TemplateLibrary::find(World& world, const std::string& name) {
  // Later requests get the same original back without touching the file again.
  if (auto it = templates_.find(name); it != templates_.end()) return it->second;
  std::string file = SceneLoader::templateFile(name);
  if (!std::filesystem::exists(file)) return nullptr;
  // A name still in loading_ belongs to a find further up the call stack. If A uses B and B uses
  // A, the list is A, B when A is asked for again, and this throws instead of recursing forever.
  if (std::find(loading_.begin(), loading_.end(), name) != loading_.end())
    throw LoadError(file + ": the template contains itself");
  loading_.push_back(name);
  try {
    LoadContext ctx;
    ctx.file = file;
    SceneObject& root = SceneLoader::buildDetached(world, readJsonFile(file), ctx);
    world.markTemplate(root);
    // Recorded only after a complete build, so a template that failed is read afresh the next time
    // it is asked for.
    templates_[name] = &root;
    loading_.pop_back();
    return &root;
  } catch (...) {
    // Both ways out remove the name, which keeps loading_ in step with the calls in progress.
    loading_.pop_back();
    throw;
  }
}

// Forgets the pointers without deleting the objects here; the next find builds from the file
// again.
void TemplateLibrary::clear(World&) { templates_.clear(); }

// Data assets --------------------------------------------------------------------------------

void loadDataAsset(const TypeInfo& type, void* record, const std::string& path, const LoadContext* from) {
  // Outside the try block because a path that does not resolve already raises AssetError.
  std::string file = AssetLibrary::instance().resolve(path);
  try {
    Json j = readJsonFile(file);
    LoadContext ctx;
    ctx.file = file;
    if (!j.is_object()) ctx.fail("a data asset is an object with a \"type\"");
    if (!j.contains("type") || !j["type"].is_string()) ctx.fail("a data asset names its \"type\"");
    // The name must match exactly, since `record` points at an object of that one type and its
    // fields are written through `type`.
    if (j["type"].get<std::string>() != type.name)
      ctx.fail("holds a " + j["type"].get<std::string>() + ", not a " + type.name);
    // A data asset is shared by every scene: it may name templates, never scene objects.
    ctx.findObject = [&ctx](const std::string& p) -> SceneObject* {
      // There is no return because fail is relied on to throw.
      ctx.fail("'" + p + "' is a scene object; a data asset names templates only ({\"template\": name})");
    };
    // Borrows only the world and the template lookup; the file and scopes remain those of this
    // asset, so errors name it.
    if (from) {
      ctx.world = from->world;
      ctx.findTemplate = from->findTemplate;
    }
    loadFields(type, record, j, ctx, {"type"});
  } catch (const LoadError& e) {
    throw AssetError(e.what());
  }
}

}  // namespace hantu
