/*
 * Turns a scenario's JSON document into a Scenario, throwing ScenarioError at the first thing that
 * does not fit. parseScenario walks the top-level keys and hands the larger ones to parseServe and
 * parseStep; parseStep in turn uses parsePath and parseInput for what its kind needs. The frame
 * length is settled before the steps and "until", because frameAt needs it to turn seconds into
 * frame numbers. The steps are then sorted by frame, and the last frame is worked out from "until"
 * or from the steps. frameTime and frameAt are also the clock's two directions: frame to time and
 * time to first frame.
 */
#include "app/Scenario.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "platform/core/EventHook.h"
#include "platform/core/FieldType.h"
#include "platform/core/Time.h"

namespace hantu {
namespace {

using Json = nlohmann::json;

// Takes 3.0 as well as 3, since JSON writers differ in how they print whole numbers. Infinity
// equals its own truncation, so it has to be ruled out separately.
bool isWholeNumber(const Json& j) {
  if (j.is_number_integer()) return true;
  if (!j.is_number_float()) return false;
  double d = j.get<double>();
  return std::isfinite(d) && d == std::trunc(d);
}

// `what` opens the error message, so callers pass the key's name with its step. A document built
// in memory can hold NaN or infinity, which would slip through later range comparisons.
double finiteNumber(const Json& j, const std::string& what) {
  if (!j.is_number()) throw ScenarioError(what + " is a number, not " + jsonTypeName(j));
  double d = j.get<double>();
  if (!std::isfinite(d)) throw ScenarioError(what + " is not a finite number");
  return d;
}

// The range is checked while the numbers are still doubles, because converting a double beyond the
// float range is undefined. 1e39 is refused here: the largest float is about 3.4e38.
Vec2 pairOf(const Json& j, const std::string& what) {
  if (!j.is_array() || j.size() != 2) throw ScenarioError(what + " is a pair of numbers [x, y]");
  double x = finiteNumber(j[0], what), y = finiteNumber(j[1], what);
  if (std::fabs(x) > std::numeric_limits<float>::max() || std::fabs(y) > std::numeric_limits<float>::max())
    throw ScenarioError(what + " is out of range");
  return {static_cast<float>(x), static_cast<float>(y)};
}

// `j` must already be known to be an object, as it.key() throws on an array. An unknown key is an
// error rather than ignored, so a misspelt "presss" is reported together with the accepted names.
void requireKeys(const Json& j, const std::vector<std::string>& known, const std::string& what) {
  for (auto it = j.begin(); it != j.end(); ++it)
    if (std::find(known.begin(), known.end(), it.key()) == known.end()) {
      std::string list;
      for (auto& k : known) list += (list.empty() ? "" : ", ") + k;
      throw ScenarioError(what + " has an unknown key '" + it.key() + "' (known: " + list + ")");
    }
}

Press pressOf(const Json& j, const std::string& what) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if (s == "down") return Press::Down;
    if (s == "up") return Press::Up;
    if (s == "tap") return Press::Tap;
  }
  throw ScenarioError(what + ": \"press\" is \"down\", \"up\" or \"tap\"");
}

// One "press" serves either the key or the pointer. A key and a pointer in the same step are
// therefore refused in both cases: with a press it is ambiguous, and without one the key lacks its
// press.
InputAction parseInput(const Json& j, const std::string& what) {
  if (!j.is_object() || j.empty()) throw ScenarioError(what + ": \"input\" is an object such as {\"joystick\": [0, 1]}");
  requireKeys(j, {"joystick", "drag", "pointer", "key", "press"}, what + ": \"input\"");
  InputAction a;
  if (j.contains("joystick")) {
    // A null lets go of the joystick, which differs from leaving the key out (no change) and from
    // [0, 0] (held at the centre).
    if (j["joystick"].is_null())
      a.releaseJoystick = true;
    else
      a.joystick = pairOf(j["joystick"], what + ": \"joystick\"");
  }
  if (j.contains("drag")) a.drag = pairOf(j["drag"], what + ": \"drag\"");
  if (j.contains("pointer")) a.pointer = pairOf(j["pointer"], what + ": \"pointer\"");
  if (j.contains("key")) {
    if (!j["key"].is_string()) throw ScenarioError(what + ": \"key\" names a key, as in \"Space\"");
    a.key = keyFromName(j["key"].get<std::string>());
    if (!a.key) throw ScenarioError(what + ": there is no key '" + j["key"].get<std::string>() + "'");
    if (j.contains("pointer") && j.contains("press"))
      throw ScenarioError(what + ": one \"press\" cannot be both the key's and the pointer's; use two steps");
  }
  if (j.contains("press")) a.press = pressOf(j["press"], what);
  if (a.key && a.press == Press::None) throw ScenarioError(what + ": a key needs a \"press\"");
  // A press alone has no target. With a pointer and no key it is the pointer's press, at the
  // position given in the same step.
  if (a.press != Press::None && !a.key && !a.pointer)
    throw ScenarioError(what + ": \"press\" belongs to a \"key\" or a \"pointer\"");
  return a;
}

// Rewraps PathError as ScenarioError, the one type runScenario catches while parsing, and puts the
// step in front of the message.
RunnerPath parsePath(const Json& j, const std::string& what) {
  if (!j.is_string()) throw ScenarioError(what + ": the path is a string");
  try {
    return RunnerPath::parse(j.get<std::string>());
  } catch (const PathError& e) {
    throw ScenarioError(what + ": " + e.what());
  }
}

// `number` is the 1-based place in the file, kept for messages because sorting later moves the
// step. The kind is found first, and the remaining checks depend on it.
Step parseStep(const Json& j, size_t number, double dt) {
  std::string what = "step " + std::to_string(number);
  if (!j.is_object()) throw ScenarioError(what + " is not an object");
  static const std::vector<std::string> kinds = {"call", "set", "print", "input"};
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    bool known = std::find(kinds.begin(), kinds.end(), k) != kinds.end() || k == "at" || k == "frame" ||
                 k == "arg" || k == "args" || k == "value";
    if (!known) throw ScenarioError(what + " has an unknown key '" + k + "' (steps are call, set, print or input)");
  }
  Step s;
  s.number = number;
  // Kinds are counted rather than taken at the first match, so that {"set": ..., "print": ...} is
  // refused instead of quietly losing one of the two.
  int found = 0;
  std::string kind;
  for (const std::string& k : kinds)
    if (j.contains(k)) {
      ++found;
      kind = k;
    }
  if (found == 0) throw ScenarioError(what + " has no kind: call, set, print or input");
  if (found > 1) throw ScenarioError(what + " has more than one kind; give each its own step");

  // The two tests are equal when both keys are present and when both are missing, so one
  // comparison covers both mistakes.
  if (j.contains("at") == j.contains("frame")) throw ScenarioError(what + " needs exactly one of \"at\" and \"frame\"");
  if (j.contains("at")) {
    s.frame = frameAt(finiteNumber(j["at"], what + ": \"at\""), dt);
  } else {
    const Json& f = j["frame"];
    if (!isWholeNumber(f) || f.get<double>() < 0) throw ScenarioError(what + ": \"frame\" is a whole number from 0");
    double d = f.get<double>();
    // Converting a double too large for 64 bits is undefined, so a frame past the limit becomes
    // kMaxFrames + 1. Without "until" that value makes the whole run too long; with it, the step
    // is reported as not run.
    s.frame = d > static_cast<double>(kMaxFrames) ? kMaxFrames + 1 : static_cast<uint64_t>(d);
  }
  if ((j.contains("arg") || j.contains("args")) && kind != "call")
    throw ScenarioError(what + ": only a call takes an \"arg\" or \"args\"");
  if (j.contains("value") && kind != "set") throw ScenarioError(what + ": only a set takes a \"value\"");

  if (kind == "print") {
    s.kind = Step::Kind::Print;
    s.path = parsePath(j["print"], what);
  } else if (kind == "set") {
    s.kind = Step::Kind::Set;
    s.path = parsePath(j["set"], what);
    if (s.path.root == RunnerPath::Root::Count) throw ScenarioError(what + ": a count can only be read");
    // Presence is what counts: "value": null is accepted here, and whether the place can take it
    // is decided when the step runs.
    if (!j.contains("value")) throw ScenarioError(what + ": a set needs a \"value\"");
    s.value = j["value"];
  } else if (kind == "call") {
    s.kind = Step::Kind::Call;
    s.path = parsePath(j["call"], what);
    // Only paths that start at an object or a component can be called, and the last segment must
    // be a member since it names the entry point. "store:duit" fails the first test and
    // "Player:Type" the second.
    bool scene = s.path.root == RunnerPath::Root::Object || s.path.root == RunnerPath::Root::AnyComponent;
    if (!scene || s.path.segments.empty() || s.path.segments.back().kind != PathSegment::Kind::Member)
      throw ScenarioError(what + ": a call names an entry point of a component or object, as in Player:Type.Entry");
    s.entry = s.path.segments.back().name;
    // callArguments leaves the arguments in s.value and returns the complaint, or an empty text
    // when there is none.
    if (std::string problem = callArguments(j, s.value); !problem.empty()) throw ScenarioError(what + ": " + problem);
  } else {
    s.kind = Step::Kind::Input;
    s.input = parseInput(j["input"], what);
  }
  return s;
}

// "serve": {"/path": "text", "/other": {"status": 404, "body": "text"}}
std::map<std::string, ServedFile> parseServe(const Json& j) {
  if (!j.is_object()) throw ScenarioError("\"serve\" is an object of paths and the texts they answer with");
  std::map<std::string, ServedFile> files;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string what = "\"serve\": '" + it.key() + "'";
    // The server compares this key with the path of the request line, which starts with a slash.
    // The emptiness test comes first so that the first character exists when it is read.
    if (it.key().empty() || it.key()[0] != '/') throw ScenarioError(what + " is not a path starting with '/'");
    ServedFile f;
    const Json& v = it.value();
    if (v.is_string()) {
      f.body = v.get<std::string>();
    } else if (v.is_object()) {
      requireKeys(v, {"status", "body"}, what);
      if (v.contains("status")) {
        const Json& status = v["status"];
        if (!isWholeNumber(status) || status.get<double>() < 100 || status.get<double>() > 599)
          throw ScenarioError(what + ": \"status\" is an HTTP status from 100 to 599");
        f.status = static_cast<int>(status.get<double>());
      }
      if (v.contains("body")) {
        if (!v["body"].is_string()) throw ScenarioError(what + ": \"body\" is a text");
        f.body = v["body"].get<std::string>();
      }
    } else {
      throw ScenarioError(what + " is a text or {\"status\": ..., \"body\": ...}");
    }
    files.emplace(it.key(), std::move(f));
  }
  return files;
}

}  // namespace

std::string Step::describe() const {
  std::string kindName;
  switch (kind) {
    case Kind::Call: kindName = "call"; break;
    case Kind::Set: kindName = "set"; break;
    case Kind::Print: kindName = "print"; break;
    case Kind::Input: return "step " + std::to_string(number) + " (input)";
  }
  return "step " + std::to_string(number) + " (" + kindName + " " + path.text + ")";
}

// The time is multiplied out from the frame number rather than summed frame by frame, so rounding
// errors do not pile up over a long run.
float frameTime(uint64_t frame, double dt) { return static_cast<float>(static_cast<double>(frame) * dt); }

// With dt at 1/60, 0.51 seconds is 30.6 frames, rounded up to 31; frame 30 falls at 0.5, which is
// too early, so the answer stays 31.
uint64_t frameAt(double seconds, double dt) {
  // Written as a negation so that NaN also gives frame 0.
  if (!(seconds > 0)) return 0;
  // Both sides are compared as 32-bit reals. With dt 0.1, frame 7 has the time 0.7f, slightly
  // below the double 0.7; comparing with the double would push "at": 0.7 to frame 8.
  float target = static_cast<float>(seconds);
  double estimate = std::ceil(seconds / dt);
  // The negated form also catches NaN and an infinite quotient before the cast to an integer,
  // which neither would survive. The result is one past the limit, which parseScenario recognises.
  if (!(estimate <= static_cast<double>(kMaxFrames))) return kMaxFrames + 1;
  // The estimate is off by a frame at most, from rounding the time to a 32-bit real.
  auto n = static_cast<uint64_t>(estimate);
  while (n > 0 && frameTime(n - 1, dt) >= target) --n;
  while (frameTime(n, dt) < target) ++n;
  return n;
}

Scenario parseScenario(const Json& doc, const std::string& file) {
  if (!doc.is_object()) throw ScenarioError("a scenario is a JSON object");
  requireKeys(doc, {"scene", "objects", "seed", "dt", "store", "ads", "serve", "until", "precision", "steps"},
              "the scenario");
  Scenario sc;
  sc.folder = std::filesystem::path(file).parent_path().string();

  if (doc.contains("scene")) {
    const Json& scene = doc["scene"];
    if (!scene.is_string() && !scene.is_object() && !scene.is_null())
      throw ScenarioError("\"scene\" is a scene name, a scene file or a scene document");
    if (scene.is_string() && scene.get<std::string>().empty()) throw ScenarioError("\"scene\" is empty");
    sc.scene = scene;
  }
  sc.objects = Json::array();
  if (doc.contains("objects")) {
    if (!doc["objects"].is_array()) throw ScenarioError("\"objects\" is an array of objects in the scene format");
    sc.objects = doc["objects"];
  }
  if (doc.contains("seed")) {
    const Json& seed = doc["seed"];
    // Integers keep their full 64 bits. A seed written as a real, such as 42.0, is taken only
    // below 2^53, from where doubles no longer hold every whole number; -1 and 1.5 fail both
    // tests.
    if (seed.is_number_unsigned() || (seed.is_number_integer() && seed.get<int64_t>() >= 0))
      sc.seed = seed.get<uint64_t>();
    else if (isWholeNumber(seed) && seed.get<double>() >= 0 && seed.get<double>() < 9007199254740992.0)
      sc.seed = static_cast<uint64_t>(seed.get<double>());
    else
      throw ScenarioError("\"seed\" is a whole number from 0");
  }
  if (doc.contains("dt")) {
    sc.dt = finiteNumber(doc["dt"], "\"dt\"");
    // The world never steps more than its longest frame; a longer dt would desynchronise the clock.
    if (!(sc.dt > 0) || static_cast<float>(sc.dt) > Time{}.maximumDeltaTime)
      throw ScenarioError("\"dt\" is a frame time above 0 and at most 1/3 of a second");
  }
  if (doc.contains("precision")) {
    const Json& p = doc["precision"];
    if (!isWholeNumber(p) || p.get<double>() < 1 || p.get<double>() > 9)
      throw ScenarioError("\"precision\" is a number of significant digits from 1 to 9");
    sc.precision = static_cast<int>(p.get<double>());
  }
  if (doc.contains("store")) {
    const Json& store = doc["store"];
    if (!store.is_object()) throw ScenarioError("\"store\" is an object of keys and values");
    for (auto it = store.begin(); it != store.end(); ++it) {
      const Json& v = it.value();
      if (v.is_string()) {
        // Text stays text, so "5" and 5 are stored as different kinds. A whole real such as 5.0
        // becomes the integer 5, while true, null and 1.5 are refused.
        sc.store.emplace_back(it.key(), v.get<std::string>());
      } else if (isWholeNumber(v) && v.get<double>() >= std::numeric_limits<int>::min() &&
                 v.get<double>() <= std::numeric_limits<int>::max()) {
        sc.store.emplace_back(it.key(), static_cast<int>(v.get<double>()));
      } else {
        throw ScenarioError("\"store\": the value of '" + it.key() + "' is neither text nor a 32-bit integer");
      }
    }
  }
  if (doc.contains("ads")) {
    try {
      sc.ads = AdsScript::fromJson(doc["ads"]);
    } catch (const std::invalid_argument& e) {
      throw ScenarioError(e.what());
    }
  }
  if (doc.contains("serve")) sc.serve = parseServe(doc["serve"]);
  if (doc.contains("steps")) {
    const Json& steps = doc["steps"];
    if (!steps.is_array()) throw ScenarioError("\"steps\" is an array");
    for (size_t i = 0; i < steps.size(); ++i) sc.steps.push_back(parseStep(steps[i], i + 1, sc.dt));
  }
  // play() walks the steps with one forward index, so they must be in frame order. The sort is
  // stable because a set followed by a print on the same frame has to run in that order.
  std::stable_sort(sc.steps.begin(), sc.steps.end(), [](const Step& a, const Step& b) { return a.frame < b.frame; });

  if (doc.contains("until")) {
    sc.lastFrame = frameAt(finiteNumber(doc["until"], "\"until\""), sc.dt);
  } else {
    // Without "until" the run ends with the frame of its latest step. With no steps either, that
    // is frame 0: the scene is loaded and no frame is stepped.
    for (const Step& s : sc.steps) sc.lastFrame = std::max(sc.lastFrame, s.frame);
  }
  // Values of kMaxFrames + 1 from frameAt and parseStep end here, so an absurd time gives this
  // message rather than an endless run.
  if (sc.lastFrame > kMaxFrames)
    throw ScenarioError("the run would take more than " + std::to_string(kMaxFrames) + " frames");
  return sc;
}

}  // namespace hantu
