/*
 * Turns the JSON text of an animator controller into an AnimatorController whose names are already
 * resolved to indexes. parse() reads the parameters first, then each layer, and within a layer the
 * states come before the default state and the transitions, because later parts look up earlier
 * ones by name. The read functions check values as they go and report the offending key through
 * Reader::fail. At the end, loadController is registered with the asset library, which is how a
 * path becomes a controller.
 */
#include "platform/anim/AnimatorController.h"

#include "platform/anim/AnimJson.h"
#include "platform/core/DataFile.h"
#include "platform/core/LoadContext.h"

namespace hantu {

// Linear search by exact name; -1 means absent. Transitions and defaultState store this index, so
// a layer's states must keep their order once those have been read.
int AnimatorLayer::findState(std::string_view n) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == n) return static_cast<int>(i);
  return -1;
}

// Conditions keep this index instead of the name, so parameters must not be reordered or removed
// after the transitions are read.
int AnimatorController::findParameter(std::string_view n) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == n) return static_cast<int>(i);
  return -1;
}

namespace {

using animjson::Reader;

AnimatorParameter readParameter(const Reader& r) {
  r.onlyKeys({"name", "type", "default"});
  AnimatorParameter p;
  p.name = r.string("name");
  if (p.name.empty()) r.at("name").fail("a parameter needs a name");
  std::string type = r.string("type");
  if (type == "bool") p.type = ParameterType::Bool;
  else if (type == "float") p.type = ParameterType::Float;
  else if (type == "int") p.type = ParameterType::Int;
  else if (type == "trigger") p.type = ParameterType::Trigger;
  else r.at("type").fail("unknown parameter type '" + type + "' (bool, float, int, trigger)");
  // Without this key the value stays 0, which for a bool or trigger means false.
  if (r.has("default")) {
    if (p.type == ParameterType::Bool || p.type == ParameterType::Trigger)
      p.defaultValue = r.boolean("default", false) ? 1.0f : 0.0f;
    else
      p.defaultValue = static_cast<float>(r.number("default"));
    // Values are held as floats whatever the type, so an int default drops its fraction here: 2.7
    // becomes 2 and -2.7 becomes -2.
    if (p.type == ParameterType::Int) p.defaultValue = static_cast<float>(static_cast<int>(p.defaultValue));
  }
  return p;
}

AnimatorState readState(const Reader& r) {
  r.onlyKeys({"name", "clip", "length", "loop", "speed", "motion", "events"});
  AnimatorState s;
  s.name = r.string("name");
  if (s.name.empty()) r.at("name").fail("a state needs a name");
  s.speed = static_cast<float>(r.number("speed", 1));
  if (s.speed < 0) r.at("speed").fail("a state's speed is 0 or more");
  // The length alone decides whether the state has a clip. The clip-only keys are refused without
  // it, so a forgotten length is reported instead of the motion and events being silently dropped.
  if (r.has("length")) {
    s.clip = AnimationClip::read(r, s.name);
  } else {
    for (const char* key : {"clip", "loop", "motion", "events"})
      if (r.has(key)) r.at(key).fail("a state without a \"length\" plays no clip, so it has no " + std::string(key));
  }
  return s;
}

TransitionCondition readCondition(const Reader& r, const AnimatorController& c) {
  r.onlyKeys({"parameter", "equals", "greater", "less"});
  TransitionCondition cond;
  std::string name = r.string("parameter");
  cond.parameter = c.findParameter(name);
  // The next line indexes the parameters with this result, so fail() has to leave the function
  // when the lookup gives -1.
  if (cond.parameter < 0) r.at("parameter").fail("no parameter named '" + name + "'");
  ParameterType type = c.parameters[cond.parameter].type;
  // Each has() adds 0 or 1, so this counts the comparison keys present: a trigger needs 0, every
  // other type exactly 1.
  int tests = r.has("equals") + r.has("greater") + r.has("less");
  if (type == ParameterType::Trigger) {
    if (tests) r.fail("a trigger condition names only the trigger");
    cond.test = TransitionCondition::Test::Trigger;
    return cond;
  }
  if (tests != 1) r.fail("a condition has one of \"equals\", \"greater\", \"less\"");
  if (type == ParameterType::Bool) {
    if (!r.has("equals")) r.fail("a bool condition uses \"equals\"");
    // The test stays at its default, Equals, and the bool becomes 1 or 0, the same form a bool
    // parameter's default takes.
    cond.value = r.boolean("equals", false) ? 1.0f : 0.0f;
  } else if (r.has("equals")) {
    cond.value = static_cast<float>(r.number("equals"));
  } else if (r.has("greater")) {
    cond.test = TransitionCondition::Test::Greater;
    cond.value = static_cast<float>(r.number("greater"));
  } else {
    cond.test = TransitionCondition::Test::Less;
    cond.value = static_cast<float>(r.number("less"));
  }
  return cond;
}

// Both ends are looked up in the layer, so its states must already be complete; a "from" of "*"
// skips the lookup and leaves the index at -1.
AnimatorTransition readTransition(const Reader& r, const AnimatorLayer& layer, const AnimatorController& c) {
  r.onlyKeys({"from", "to", "when", "exitTime", "duration"});
  AnimatorTransition t;
  std::string from = r.string("from");
  if (from != "*") {
    t.from = layer.findState(from);
    if (t.from < 0) r.at("from").fail("no state named '" + from + "'");
  }
  std::string to = r.string("to");
  t.to = layer.findState(to);
  if (t.to < 0) r.at("to").fail("no state named '" + to + "'");
  if (r.has("exitTime")) {
    t.exitTime = static_cast<float>(r.number("exitTime"));
    if (*t.exitTime < 0) r.at("exitTime").fail("the exit time is 0 or more");
  }
  t.duration = static_cast<float>(r.number("duration", 0));
  if (t.duration < 0) r.at("duration").fail("the duration is 0 or more");
  if (r.has("when")) {
    Reader when = r.at("when");
    when.expectArray();
    for (size_t i = 0; i < when.size(); ++i) t.conditions.push_back(readCondition(when.at(i), c));
  }
  // A transition that needs nothing would fire every frame and never let its source play.
  if (t.conditions.empty() && !t.exitTime) r.fail("a transition needs \"when\" conditions or an \"exitTime\"");
  return t;
}

// Reads either one entry of "layers" or the whole document, whose allowed keys differ, so the
// caller checks for unknown keys.
AnimatorLayer readLayer(const Reader& r, const AnimatorController& c, const std::string& fallbackName) {
  AnimatorLayer layer;
  layer.name = r.string("name", fallbackName);
  layer.weight = static_cast<float>(r.number("weight", 1));
  if (layer.weight < 0 || layer.weight > 1) r.at("weight").fail("a layer's weight lies in 0 to 1");
  Reader states = r.at("states");
  states.expectArray();
  if (states.size() == 0) states.fail("a layer needs at least one state");
  for (size_t i = 0; i < states.size(); ++i) {
    AnimatorState s = readState(states.at(i));
    // Checked before the push, so a state cannot match itself. Names must be unique because
    // findState returns the first match and a second one could never be reached.
    if (layer.findState(s.name) >= 0) states.at(i).fail("a second state named '" + s.name + "'");
    layer.states.push_back(std::move(s));
  }
  // Without the key defaultState stays 0, the first state, which exists because an empty list was
  // refused above.
  if (r.has("defaultState")) {
    std::string name = r.string("defaultState");
    layer.defaultState = layer.findState(name);
    if (layer.defaultState < 0) r.at("defaultState").fail("no state named '" + name + "'");
  }
  if (r.has("transitions")) {
    Reader transitions = r.at("transitions");
    transitions.expectArray();
    for (size_t i = 0; i < transitions.size(); ++i)
      layer.transitions.push_back(readTransition(transitions.at(i), layer, c));
  }
  return layer;
}

}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::parse(const std::string& text, const std::string& file) {
  nlohmann::json json;
  try {
    // Callers are promised AssetError, so a LoadError is rethrown as that type with its message
    // kept.
    json = parseDataJson(text, file);
  } catch (const LoadError& e) {
    throw AssetError(e.what());
  }
  Reader in(json, file);
  in.onlyKeys({"parameters", "crossFadeSeconds", "defaultState", "states", "transitions", "layers"});
  auto c = std::make_shared<AnimatorController>();
  c->crossFadeSeconds = static_cast<float>(in.number("crossFadeSeconds", 0.25));
  if (c->crossFadeSeconds < 0) in.at("crossFadeSeconds").fail("the cross-fade is 0 s or more");
  if (in.has("parameters")) {
    Reader params = in.at("parameters");
    params.expectArray();
    for (size_t i = 0; i < params.size(); ++i) {
      AnimatorParameter p = readParameter(params.at(i));
      if (c->findParameter(p.name) >= 0) params.at(i).fail("a second parameter named '" + p.name + "'");
      c->parameters.push_back(std::move(p));
    }
  }
  if (in.has("layers")) {
    // The single-layer keys would be ignored beside "layers", so mixing the two forms is an error.
    for (const char* key : {"states", "defaultState", "transitions"})
      if (in.has(key)) in.at(key).fail("with \"layers\", states belong to a layer");
    Reader layers = in.at("layers");
    layers.expectArray();
    if (layers.size() == 0) layers.fail("at least one layer");
    for (size_t i = 0; i < layers.size(); ++i) {
      Reader l = layers.at(i);
      l.onlyKeys({"name", "weight", "defaultState", "states", "transitions"});
      c->layers.push_back(readLayer(l, *c, "Layer " + std::to_string(i)));
    }
  } else {
    // The document itself serves as the only layer. "name" and "weight" are not among the keys
    // allowed at the top level, so the layer is called Base and has weight 1.
    c->layers.push_back(readLayer(in, *c, "Base"));
  }
  return c;
}

namespace {

// Reads from the resolved location but passes on the path as requested, which is the name that
// parse errors show.
std::shared_ptr<Asset> loadController(const std::string& path) {
  try {
    return AnimatorController::parse(readDataFile(AssetLibrary::instance().resolve(path)), path);
  } catch (const FileReadError& e) {
    throw AssetError(e.what());
  }
}

// Initialising this constant performs the registration as a side effect, so nothing has to call it
// by hand.
const bool registered = [] {
  AssetLibrary::instance().registerLoader(typeid(AnimatorController), "animator controller", loadController);
  return true;
}();

}  // namespace

}  // namespace hantu
