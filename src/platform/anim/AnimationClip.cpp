/*
 * Builds clips from JSON, embedded in a larger object or alone in a file. The length is read
 * first, because events given as a fraction of the clip are turned into seconds with it. Unknown
 * keys at the clip's own level are left to the caller, since an embedding object has more keys;
 * the file loader checks them itself. That loader is registered with the asset library by a static
 * initialiser and turns read and parse failures into AssetError.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <limits>

#include "platform/anim/AnimJson.h"
#include "platform/core/DataFile.h"
#include "platform/core/LoadContext.h"

namespace hantu {

namespace {

// Clips shorter than this would loop many times a frame; nothing the game shows is that short.
constexpr double kShortestClip = 0.001;

// Compares with motionKindName(), so the spelling that function gives is the one the data has to
// use.
MotionKind readKind(const animjson::Reader& r) {
  std::string k = r.string("kind");
  static const MotionKind kinds[] = {MotionKind::Bob, MotionKind::Swing, MotionKind::Lean,
                                     MotionKind::Spin, MotionKind::Turn, MotionKind::Shift};
  for (MotionKind kind : kinds)
    if (k == motionKindName(kind)) return kind;
  r.at("kind").fail("unknown motion '" + k + "' (bob, swing, lean, spin, turn, shift)");
}

Vec3 defaultAxis(MotionKind kind) {
  switch (kind) {
    case MotionKind::Bob:
    case MotionKind::Shift:
    case MotionKind::Spin: return Vec3::up();
    default: return Vec3::right();
  }
}

MotionChannel readChannel(const animjson::Reader& r) {
  r.onlyKeys({"part", "kind", "axis", "amplitude", "frequency", "phase"});
  MotionChannel c;
  c.part = r.string("part", "");
  c.kind = readKind(r);
  c.axis = r.vec3("axis", defaultAxis(c.kind));
  // A zero axis has no direction to normalise. The defaults are not zero, so on failure the key is
  // there for at() to find.
  if (c.axis.length() < kNormaliseEpsilon) r.at("axis").fail("the axis must not be zero");
  c.amplitude = static_cast<float>(r.number("amplitude", 0));
  c.frequency = static_cast<float>(r.number("frequency", 1));
  c.phase = static_cast<float>(r.number("phase", 0));
  return c;
}

Arg readArg(const animjson::Reader& event) {
  if (!event.has("arg")) return std::monostate{};
  animjson::Reader r = event.at("arg");
  const nlohmann::json& j = r.json();
  if (j.is_null()) return std::monostate{};
  if (j.is_boolean()) return j.get<bool>();
  // is_number() is true for integers too, so whole numbers have to be tested first: 1 becomes an
  // int and 1.0 a float.
  if (j.is_number_integer()) {
    auto v = j.get<long long>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
      r.fail("the argument does not fit an int");
    return static_cast<int>(v);
  }
  if (j.is_number()) return j.get<float>();
  if (j.is_string()) return j.get<std::string>();
  r.fail("an event argument is an int, a real, a bool, a string or null");
}

AnimationEvent readEvent(const animjson::Reader& r, double length) {
  r.onlyKeys({"time", "normalizedTime", "function", "arg"});
  AnimationEvent e;
  e.function = r.string("function");
  if (e.function.empty()) r.at("function").fail("an event needs the name of an operation");
  // Equal answers mean both keys or neither, so one test catches both mistakes.
  if (r.has("time") == r.has("normalizedTime")) r.fail("an event has either \"time\" or \"normalizedTime\"");
  // With a length of 2 s, a normalizedTime of 0.25 is stored as 0.5 s.
  e.time = r.has("time") ? r.number("time") : r.number("normalizedTime") * length;
  if (e.time < 0 || e.time > length + 1e-9)
    r.fail("the event's moment lies outside the clip (0 to " + std::to_string(length) + " s)");
  // The check above lets a rounding error past the end through; clamping keeps the stored time
  // within the clip.
  e.time = std::min(e.time, static_cast<double>(length));
  e.arg = readArg(r);
  return e;
}

}  // namespace

bool AnimationClip::isClipKey(const std::string& key) {
  // "name" is not listed though read() falls back on it, so a reader that embeds a clip has to
  // allow that key itself.
  return key == "length" || key == "loop" || key == "motion" || key == "events" || key == "clip";
}

std::shared_ptr<AnimationClip> AnimationClip::read(const animjson::Reader& in, const std::string& fallbackName) {
  auto clip = std::make_shared<AnimationClip>();
  // "clip" wins over "name", which lets an embedding object use "name" for itself.
  clip->name = in.has("clip") ? in.string("clip") : in.string("name", fallbackName);
  double length = in.number("length");
  if (length < kShortestClip) in.at("length").fail("a clip lasts at least 0.001 s");
  clip->length = static_cast<float>(length);
  clip->loop = in.boolean("loop", false);
  if (in.has("motion")) {
    animjson::Reader motion = in.at("motion");
    motion.expectArray();
    for (size_t i = 0; i < motion.size(); ++i) clip->motion.push_back(readChannel(motion.at(i)));
  }
  if (in.has("events")) {
    animjson::Reader events = in.at("events");
    events.expectArray();
    for (size_t i = 0; i < events.size(); ++i) clip->events.push_back(readEvent(events.at(i), clip->length));
    // The sort is stable, so events at the same moment are raised in the order of the data.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  }
  return clip;
}

std::string clipNameFromPath(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  // Only the part after the last slash is searched, so a dot in a folder name cuts nothing off:
  // "a.b/Salto" gives "Salto".
  size_t dot = file.find_last_of('.');
  return dot == std::string::npos ? file : file.substr(0, dot);
}

namespace {

std::shared_ptr<Asset> loadClipFile(const std::string& path) {
  AssetLibrary& lib = AssetLibrary::instance();
  nlohmann::json json;
  try {
    json = parseDataJson(readDataFile(lib.resolve(path)), path);
  } catch (const FileReadError& e) {
    throw AssetError(e.what());
  } catch (const LoadError& e) {
    throw AssetError(e.what());
  }
  animjson::Reader in(json, path);
  in.onlyKeys({"name", "length", "loop", "motion", "events"});
  return AnimationClip::read(in, clipNameFromPath(path));
}

// The variable exists only so that its initialiser runs and registers the loader.
const bool registered = [] {
  AssetLibrary::instance().registerLoader(typeid(AnimationClip), "animation clip", loadClipFile);
  return true;
}();

}  // namespace

}  // namespace hantu
