/*
 * Plays a scenario without a window and writes what happens as one JSON object per line. Control
 * goes from runSim, which reads the arguments, through runScenarioFile to runScenario, which
 * parses the document, resets the process state, starts a Session and fills in the seed, ads and
 * store. Only then does Run load the scene and go through the frames, running the steps due at a
 * frame before the world steps it. Log messages, step results and errors all leave through
 * Run::line, which stamps them with the current frame.
 */
#include "app/Sim.h"

#include <chrono>
#include <charconv>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <ostream>
#include <thread>

#include "app/Boot.h"
#include "app/RunnerPath.h"
#include "app/Scenario.h"
#include "app/ScenarioServer.h"
#include "platform/core/Asset.h"
#include "platform/core/EventHook.h"
#include "platform/core/LoadContext.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/data/SceneLoader.h"
#include "platform/input/InputSystem.h"
#include "platform/math/Format.h"
#include "platform/net/HttpClient.h"
#include "platform/ads/Ads.h"
#include "platform/store/SettingsStore.h"

namespace hantu {
namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

std::string quoted(const std::string& s) {
  // Log lines may carry bytes that are not UTF-8; they are replaced rather than lost.
  return Json(s).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// A real rounded to `digits` significant digits, then written in its shortest form.
std::string roundedRealText(double d, int digits) {
  // JSON has no spelling for NaN or infinity, so they come out as null.
  if (!std::isfinite(d)) return "null";
  char buf[40];
  // The %e form has one digit before the point, so the precision is one less than the digits
  // wanted. With 6 digits, 0.123456789 becomes 1.23457e-01 and is then read back as 0.123457.
  std::snprintf(buf, sizeof buf, "%.*e", digits - 1, d);
  return realText(static_cast<float>(std::strtod(buf, nullptr)));
}

// Appends to `out` and calls itself for nested values, passing the digits down. It exists beside
// the library's own dump so that reals can be rounded or written as 32-bit values.
void appendJson(std::string& out, const Json& j, int digits = kAllDigits) {
  switch (j.type()) {
    case Json::value_t::null: out += "null"; return;
    case Json::value_t::boolean: out += j.get<bool>() ? "true" : "false"; return;
    case Json::value_t::number_integer: out += std::to_string(j.get<int64_t>()); return;
    case Json::value_t::number_unsigned: out += std::to_string(j.get<uint64_t>()); return;
    case Json::value_t::number_float: {
      double d = j.get<double>();
      auto f = static_cast<float>(d);
      // A double that came from a float is written as that float, so 0.1f does not show up as
      // 0.10000000149011612. Infinity equals its own float and turns into null inside realText;
      // NaN equals nothing and is caught by the next test.
      if (digits < kAllDigits) {
        out += roundedRealText(d, digits);
      } else if (static_cast<double>(f) == d) {
        out += realText(f);
      } else if (!std::isfinite(d)) {
        out += "null";
      } else {
        // The shortest exact form of a double has at most 24 characters, so the buffer is large
        // enough. to_chars writes no terminator, hence the append up to r.ptr.
        char buf[32];
        auto r = std::to_chars(buf, buf + sizeof buf, d);
        out.append(buf, r.ptr);
      }
      return;
    }
    case Json::value_t::string: out += quoted(j.get<std::string>()); return;
    case Json::value_t::array: {
      out += '[';
      for (size_t i = 0; i < j.size(); ++i) {
        if (i) out += ',';
        appendJson(out, j[i], digits);
      }
      out += ']';
      return;
    }
    case Json::value_t::object: {
      out += '{';
      bool first = true;
      for (auto it = j.begin(); it != j.end(); ++it) {
        if (!first) out += ',';
        first = false;
        out += quoted(it.key());
        out += ':';
        appendJson(out, it.value(), digits);
      }
      out += '}';
      return;
    }
    default: out += "null"; return;
  }
}

// One run of a scenario: the world, the clock and the output lines.
class Run {
 public:
  // The Run keeps references to the scenario, session and stream, and paths_ points at the
  // session's store, so these must outlive it.
  Run(const Scenario& scenario, Session& session, std::ostream& out)
      : scenario_(scenario), session_(session), out_(out), paths_{world_, &session.store()} {}

  ~Run() {
    // The listener captures this Run. Removing it in the destructor's body, before the members go,
    // keeps messages logged while the world is torn down from reaching a half-destroyed object. 0
    // means that play() has not registered one.
    if (listener_) Log::removeListener(listener_);
  }

  int play() {
    // Registered before the scene is loaded, so that messages from loading are printed too, with
    // frame 0.
    listener_ = Log::addListener([this](LogKind kind, const std::string& text) {
      if (kind == LogKind::DesignerError)
        line("error", quoted(text));
      else
        line("log", quoted(kind == LogKind::Warning ? "warning: " + text : text));
    });
    // The server must be up first, because loadScene puts its address into the scenario's objects.
    // Either failure has already printed its error line.
    if (!startServer() || !loadScene()) return kSimSceneFailed;
    size_t next = 0;
    const std::vector<Step>& steps = scenario_.steps;
    for (frame_ = 0; frame_ <= scenario_.lastFrame; ++frame_) {
      while (next < steps.size() && steps[next].frame == frame_) runStep(steps[next++]);
      // Frame 0 runs its steps on the freshly loaded scene but does not step the world. For a
      // later frame n, its steps run first and the world's step n follows, so a print at frame n
      // shows the state left by step n - 1.
      if (frame_ == 0) continue;
      settleDownloads();
      try {
        world_.step(static_cast<float>(scenario_.dt));
      } catch (const std::exception& e) {
        // Hooks report their own errors; what escapes the frame is the engine's, and the world
        // cannot be trusted after it.
        line("error", quoted(std::string("the frame failed: ") + e.what()));
        return kSimSceneFailed;
      }
      // A quit button ends the run the way a window's close does: here, after its frame.
      if (world_.quitRequested()) {
        // Steps due after this frame are left out without an error line of their own, unlike those
        // that fall past the last frame.
        line("log", quoted("the game quit; the run ends here"));
        endLine();
        return kSimOk;
      }
    }
    // The loop leaves the counter one past the end; it is put back so the closing lines carry the
    // last frame played. Steps remain when "until" is earlier than they are: with the last frame
    // at 60, a step at frame 90 is reported here.
    frame_ = scenario_.lastFrame;
    for (; next < steps.size(); ++next)
      line("error", quoted(steps[next].describe() + " is due at frame " + std::to_string(steps[next].frame) +
                           ", after the last frame " + std::to_string(scenario_.lastFrame) + "; it did not run"));
    endLine();
    return kSimOk;
  }

 private:
  // `rest` is inserted as it stands, so it must already be JSON text, as quoted() and appendJson()
  // produce. The server's address is replaced by its token, since the port differs from run to run
  // and would make equal runs print different lines.
  void line(const char* kind, const std::string& rest) {
    std::string s = "{\"t\":" + realText(frameTime(frame_, scenario_.dt)) + ",\"frame\":" + std::to_string(frame_) +
                    ",\"" + kind + "\":" + (server_ ? replaced(rest, server_->address(), kServeToken) : rest) + "}\n";
    out_ << s;
    // Flushed line by line, so that the output up to a crash is not lost.
    out_.flush();
  }

  // `rest` begins with the value of "end" and adds a second key, so the line reads
  // "end":true,"store":{...}. The store is read at this moment and includes what the game itself
  // saved.
  void endLine() {
    Json store = Json::object();
    for (const SettingsStore::Entry& e : session_.store().all()) {
      if (e.kind == SettingsStore::Kind::Integer)
        store[e.key] = e.intValue;
      else
        store[e.key] = e.textValue;
    }
    std::string rest = "true,\"store\":";
    appendJson(rest, store);
    line("end", rest);
  }

  // A text ending in ".json" is a file, another text is the name of a scene, and a document is
  // loaded directly. With null the loader does nothing, which leaves an empty scene to which the
  // scenario's objects are added.
  bool loadScene() {
    const Json& scene = scenario_.scene;
    try {
      if (scene.is_string() && scene.get<std::string>().ends_with(".json")) {
        fs::path file = scene.get<std::string>();
        // A relative file is looked up beside the scenario, not in the working directory:
        // "room.json" in a scenario from tests/ means tests/room.json.
        if (file.is_relative() && !scenario_.folder.empty()) file = fs::path(scenario_.folder) / file;
        // With an error code the check does not throw, so an unreadable path ends in the same
        // message as a missing file.
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) throw LoadError(file.string() + ": there is no such scene file");
        Session::loadFirstScene(world_, file.stem().string(),
                                [file](World& w) { SceneLoader::loadFile(w, file.string()); });
      } else if (scene.is_string()) {
        std::string name = scene.get<std::string>();
        Session::loadFirstScene(world_, name, [name](World& w) { SceneLoader::loadByName(w, name); });
      } else {
        std::string name = scene.is_object() && scene.contains("name") && scene["name"].is_string()
                               ? scene["name"].get<std::string>()
                               : std::string();
        Session::loadFirstScene(world_, name, [&scene](World& w) {
          if (scene.is_object()) SceneLoader::loadDocument(w, scene, "the scenario's scene");
        });
      }
    } catch (const std::exception& e) {
      line("error", quoted(std::string("the scene was not loaded: ") + e.what()));
      return false;
    }
    // Handled apart from the scene so that the message says which of the two failed. The objects
    // come second, onto a scene that is already loaded.
    try {
      if (!scenario_.objects.empty()) SceneLoader::addObjects(world_, served(scenario_.objects), "the scenario's objects");
    } catch (const std::exception& e) {
      line("error", quoted(std::string("the scenario's objects were not added: ") + e.what()));
      return false;
    }
    return true;
  }

  // Reports a step's failure and nothing more: the run goes on with the next step. Callers write
  // "return failed(...)" to leave in one statement.
  void failed(const Step& s, const std::string& why) { line("error", quoted(s.describe() + ": " + why)); }

  // The scenario's own server, when it serves files; its port is free at run time, so the
  // output names it by the token instead.
  bool startServer() {
    if (scenario_.serve.empty()) return true;
    try {
      server_ = std::make_unique<ScenarioServer>(scenario_.serve);
    } catch (const std::exception& e) {
      line("error", quoted(e.what()));
      return false;
    }
    return true;
  }

  // The search resumes after the inserted text, so a replacement that contains the searched text
  // cannot loop forever.
  static std::string replaced(std::string text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
      text.replace(at, what.size(), with);
    return text;
  }

  // The scenario's values with the token naming its server's address.
  Json served(const Json& j) const {
    // Goes down through arrays and objects and changes text values only; keys, numbers and
    // booleans stay as they are. Without a server there is no address to put in, so the token
    // would remain as written.
    if (!server_) return j;
    if (j.is_string()) return replaced(j.get<std::string>(), kServeToken, server_->address());
    if (!j.is_structured()) return j;
    Json out = j;
    for (auto& item : out) item = served(item);
    return out;
  }

  // Downloads started in a frame end before the next frame steps, as if the network answered
  // at once: a run prints the same lines however fast the network is. A transfer ends by its
  // own time-out at the latest.
  static void settleDownloads() {
    while (HttpClient::instance().inFlight() > 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }

  void runStep(const Step& given) {
    // The step is copied only when a server runs, because the scenario is const and its values
    // need the address filled in. Otherwise the original is used directly.
    Step local;
    if (server_) {
      local = given;
      local.value = served(given.value);
    }
    const Step& s = server_ ? local : given;
    try {
      switch (s.kind) {
        case Step::Kind::Print: print(s); return;
        // The path is resolved now rather than when the scenario was read, since earlier steps and
        // frames may have replaced what it leads to.
        case Step::Kind::Set: write(resolve(s.path, paths_), s.value, paths_); return;
        case Step::Kind::Call: call(s); return;
        case Step::Kind::Input: input(s); return;
      }
    } catch (const std::exception& e) {
      // PathError, or game code behind a property that threw.
      failed(s, e.what());
    }
  }

  // The print line appears even when reading fails, with null as its value and an error line after
  // it. A failed print thus keeps its place in the output.
  void print(const Step& s) {
    Json value;
    std::string problem;
    try {
      value = read(resolve(s.path, paths_), paths_);
    } catch (const std::exception& e) {
      problem = e.what();
    }
    std::string rest = quoted(s.path.text) + ",\"value\":";
    appendJson(rest, value, scenario_.precision);
    line("print", rest);
    if (!problem.empty()) failed(s, problem);
  }

  // Resolves all but the last segment to find the target, then picks the entry point by name and
  // arguments. An object is first searched for its own operations and then for a component that
  // has one; a component is used directly.
  void call(const Step& s) {
    Place target = resolvePrefix(s.path, paths_);
    LoadContext ctx;
    // Arguments may name objects and templates, so decoding gets lookups into the live world. The
    // file name is what decoding errors can cite as their source.
    ctx.file = "the argument";
    ctx.world = &world_;
    World* world = &world_;
    ctx.findObject = [world](const std::string& path) { return world->findByPath(path); };
    ctx.findTemplate = [world](const std::string& name) { return world->need<TemplateLibrary>().find(*world, name); };

    if (target.kind == Place::Kind::Nothing) return failed(s, "nothing is there to call");
    Component* component = target.component;
    if (target.kind == Place::Kind::Object) {
      // As in event hooks: the object's own operations, then the first component offering one.
      static const Json none;
      // Object operations are matched against a single argument: none given counts as null, and
      // two or more give a null pointer, for which the fit stays 0 and nothing is chosen.
      const Json* single = s.value.empty() ? &none : (s.value.size() == 1 ? &s.value[0] : nullptr);
      const ObjectEntry* best = nullptr;
      int bestFit = 0;
      bool named = false;
      for (const ObjectEntry& e : objectEntries()) {
        if (e.name != s.entry) continue;
        named = true;
        int fit = single ? argFit(*single, e.arg) : 0;
        // A fit of 0 means that the argument is not accepted. The comparison is strict, so of two
        // equally good operations the one listed first wins.
        if (fit > bestFit) {
          best = &e;
          bestFit = fit;
        }
      }
      // Once the name belongs to an object operation, the components are not searched, even if the
      // argument does not fit. The error then speaks of the operation that was named.
      if (named) {
        if (!best) return failed(s, "the object's operation '" + s.entry + "' does not take " + givenForm(s.value));
        Arg arg;
        try {
          arg = decodeArg(*single, best->arg, typeid(void), ctx);
        } catch (const LoadError& e) {
          return failed(s, e.what());
        }
        best->call(*target.object, arg);
        return;
      }
      // The first component with an entry point of this name is taken, whatever its arguments; a
      // later component is not tried if they do not fit. Components without a type are skipped.
      for (auto& c : target.object->components())
        if (c->type() && !c->type()->findEntries(s.entry).empty()) {
          component = c.get();
          break;
        }
      if (!component) return failed(s, "'" + target.object->path() + "' and its components have no operation '" + s.entry + "'");
    } else if (target.kind != Place::Kind::Component) {
      return failed(s, "only components and objects have entry points");
    }
    Component& c = *component;
    const TypeInfo* type = c.type();
    if (!type) return failed(s, "the component is of an unregistered type");
    std::vector<const EntryInfo*> entries = type->findEntries(s.entry);
    if (entries.empty()) return failed(s, type->name + " has no entry point '" + s.entry + "'");
    // Several entry points may share the name and differ in what they take, so the given arguments
    // decide. The error lists the forms that exist beside the one given.
    const EntryInfo* entry = chooseEntry(entries, s.value);
    if (!entry)
      return failed(s, type->name + "." + s.entry + " takes " + entryForms(entries) + ", not " + givenForm(s.value));
    std::vector<Arg> args;
    // The arguments are decoded before the call, so one that cannot be decoded means the entry
    // point does not run at all.
    try {
      args = decodeArgs(s.value, *entry, ctx);
    } catch (const LoadError& e) {
      return failed(s, e.what());
    }
    // A failure inside the entry point is reported by callEntry as a designer error line.
    callEntry(c, *entry, std::span<const Arg>(args));
  }

  // Fed like the window's events: queued now, applied when this frame samples its input.
  void input(const Step& s) {
    const InputAction& a = s.input;
    InputSystem& in = world_.need<InputSystem>();
    // The pointer is moved before the press below, so that the press belongs to the new position.
    if (a.pointer) in.setPointer(*a.pointer);
    if (a.releaseJoystick) in.clearJoystickOverride();
    if (a.joystick) in.setJoystickOverride(*a.joystick);
    if (a.drag) in.addDrag(*a.drag);
    if (a.press == Press::None) return;
    // With a key named, the press is the key's; parseInput has already refused steps that name
    // both a key and a pointer.
    if (a.key) {
      if (a.press == Press::Down) in.pressKey(*a.key);
      if (a.press == Press::Up) in.releaseKey(*a.key);
      if (a.press == Press::Tap) in.tapKey(*a.key);
    } else {
      if (a.press == Press::Down) in.pressPointer();
      if (a.press == Press::Up) in.releasePointer();
      if (a.press == Press::Tap) in.tapPointer();
    }
  }

  const Scenario& scenario_;
  Session& session_;
  std::ostream& out_;
  // Declared before paths_, which refers to it, as members are built in this order.
  World world_;
  PathContext paths_;
  uint64_t frame_ = 0;
  int listener_ = 0;
  // Declared last and so destroyed first: its thread has ended before the world goes.
  std::unique_ptr<ScenarioServer> server_;
};

const char* kUsage =
    "usage: hantu sim SCENARIO.json [--data-dir DIR] [--assets DIR]\n"
    "  Plays a scenario without a window and prints one JSON object per line (docs/runner.md).\n"
    "  --data-dir DIR  keep the saved progress store and log in DIR (default: a fresh temporary folder)\n"
    "  --assets DIR    read scenes, templates and data from DIR (default: $HANTU_ASSETS, else the program's own)\n";

}  // namespace

// The guard keeps NaN and infinity out of the output, where they would not be valid JSON.
std::string realText(float value) { return std::isfinite(value) ? formatReal(value) : "null"; }

std::string jsonText(const Json& value, int digits) {
  std::string out;
  appendJson(out, value, digits);
  return out;
}

int runScenario(const Json& document, const std::string& file, const SimOptions& options, std::ostream& out,
                std::ostream& err) {
  Scenario scenario;
  try {
    // Parsing comes before anything global is touched, so a bad scenario costs neither a reset nor
    // a session.
    scenario = parseScenario(document, file);
  } catch (const ScenarioError& e) {
    err << "hantu sim: " << file << ": " << e.what() << "\n";
    return kSimBadScenario;
  }
  // Declared outside the try block so that it outlives the Run below, which uses its store until
  // the end.
  std::unique_ptr<Session> session;
  // Each run starts from the process-wide state of a fresh process.
  resetProcessState();
  try {
    Session::Options o;
    o.assets = options.assets;
    o.dataDir = options.dataDir;
    o.echoLogToStderr = false;
    session = std::make_unique<Session>(o);
  } catch (const BootError& e) {
    err << "hantu sim: " << e.what() << "\n";
    return kSimSceneFailed;
  }
  // Seeded after the session has started, so that numbers drawn during start-up cannot shift the
  // sequence the scenario sees.
  Random::global().seed(scenario.seed);
  // The advertising service answers as scripted.
  Ads::instance().setService(std::make_unique<ScriptedAds>(scenario.ads));
  // Written before the Run loads the scene, so code that reads the store as the scene starts finds
  // these values.
  for (auto& [key, value] : scenario.store) {
    if (auto* i = std::get_if<int>(&value))
      session->store().setInt(key, *i);
    else
      session->store().setString(key, std::get<std::string>(value));
  }
  Run run(scenario, *session, out);
  return run.play();
}

// A file that cannot be read or is not JSON gives the same exit code as a scenario with wrong
// contents.
int runScenarioFile(const std::string& file, const SimOptions& options, std::ostream& out, std::ostream& err) {
  Json document;
  try {
    document = readJsonFile(file);
  } catch (const LoadError& e) {
    err << "hantu sim: " << e.what() << "\n";
    return kSimBadScenario;
  }
  return runScenario(document, file, options, out, err);
}

// Options may stand before or after the scenario's name, and a repeated option takes its last
// value. The first argument is skipped as the command's own name.
int runSim(int argc, char** argv) {
  SimOptions options;
  std::string scenario;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return kSimOk;
    }
    if (a == "--data-dir" || a == "--assets") {
      // An empty folder name is refused like a missing one; it can come from an unset shell
      // variable and would otherwise pass unnoticed.
      if (i + 1 >= argc || std::strlen(argv[i + 1]) == 0) {
        std::cerr << "hantu sim: " << a << " needs a folder\n" << kUsage;
        return kSimBadScenario;
      }
      (a == "--data-dir" ? options.dataDir : options.assets) = argv[++i];
      continue;
    }
    // An empty argument is not an option. It leaves the scenario's name empty, which ends in the
    // usage text below.
    if (!a.empty() && a[0] == '-') {
      std::cerr << "hantu sim: unknown option '" << a << "'\n" << kUsage;
      return kSimBadScenario;
    }
    if (!scenario.empty()) {
      std::cerr << "hantu sim: one scenario at a time\n" << kUsage;
      return kSimBadScenario;
    }
    scenario = a;
  }
  if (scenario.empty()) {
    std::cerr << kUsage;
    return kSimBadScenario;
  }
  return runScenarioFile(scenario, options, std::cout, std::cerr);
}

}  // namespace hantu
