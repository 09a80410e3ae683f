// hantu soak: plays a scene headless for hours of game time with random input drawn from a
// seed inside the run, and reports memory over the run, every error or warning line, and any
// position or velocity that is not finite. Exits 1 when it saw an error line or a value that
// is not finite. docs/runner.md describes it; scripts/soak runs the usual lengths.
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "app/Commands.h"
#include "game/TavroDevKontrol3D.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/data/SceneLoader.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Rigidbody.h"

namespace hantu {
namespace {

// Drives a World frame by frame with made-up player input and turns what it hears and measures
// into an exit status. runSoak parses the options and opens the Session, then Soak::run loads the
// scene and, for each frame, lets RandomPlayer feed the InputSystem before the world steps.
// Non-finite checks, player moves and memory lines hang off the frame number, while a log listener
// fills the counters that report reads at the end. One seed feeds both the global Random and the
// player's own generator, so the order of random draws is part of what a seed reproduces.
constexpr const char* kUsage =
    "usage: hantu soak [--scene NAME] [--hours H] [--seed N] [--dt SECONDS]\n"
    "  plays NAME (default Game) for H hours of game time (default 1) with random input from\n"
    "  seed N (default 1), at a frame time of SECONDS (default 1/60)\n";

struct Options {
  std::string scene = "Game";
  double hours = 1;
  uint64_t seed = 1;
  double dt = 1.0 / 60.0;
};

// Arguments are read strictly in pairs, so an option without a value fails, as does an unknown
// name. Repeating an option keeps the last value.
bool parseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (i + 1 >= argc) return false;
    const char* v = argv[++i];
    char* end = nullptr;
    if (a == "--scene") {
      o.scene = v;
    } else if (a == "--hours") {
      o.hours = std::strtod(v, &end);
      // Text left after the number fails, and an empty value reads as 0 and is refused. Writing
      // !(x > 0) instead of x <= 0 also turns away NaN.
      if (*end || !(o.hours > 0) || o.hours > 1000) return false;
    } else if (a == "--seed") {
      // from_chars takes no sign or leading space for an unsigned number, so "-1" fails here
      // instead of wrapping to a huge seed.
      auto r = std::from_chars(v, v + std::strlen(v), o.seed);
      if (r.ec != std::errc() || *r.ptr) return false;
    } else if (a == "--dt") {
      o.dt = std::strtod(v, &end);
      if (*end || !(o.dt > 0) || o.dt > 1.0 / 3) return false;
    } else {
      return false;
    }
  }
  return true;
}

// Resident and peak resident memory of this process, in MB.
struct Memory {
  double rss = 0, peak = 0;
};
// Reads the Linux process status text. Where that file cannot be opened, both figures stay 0.
Memory memoryNow() {
  Memory m;
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    // strtod skips the padding after the colon and stops at the unit, so "VmRSS:  204800 kB" gives
    // 204800 / 1024 = 200 MB.
    auto kb = [&line] { return std::strtod(line.c_str() + line.find(':') + 1, nullptr) / 1024.0; };
    if (line.rfind("VmRSS:", 0) == 0) m.rss = kb();
    if (line.rfind("VmHWM:", 0) == 0) m.peak = kb();
  }
  return m;
}

// A player who pokes at everything: walks and runs in random directions for random spells,
// turns the camera, jumps, attacks, uses skills, taps the screen and the keys the game knows.
class RandomPlayer {
 public:
  // The generator is separate from Random::global(), so draws the game makes there do not shift
  // the player's choices directly.
  explicit RandomPlayer(uint64_t seed) : rng_(seed) {}

  void play(InputSystem& in) {
    // The counter starts at 0, so the first call already picks a heading. A draw of 10 holds that
    // heading for 10 frames, and the longest is 239, about four seconds at the default frame time.
    if (--walkFrames_ <= 0) {
      walkFrames_ = uniform(10, 240);
      if (chance(0.2)) {
        in.clearJoystickOverride();
      } else {
        // Angle 0 pushes along +y because x takes the sine. Drawing length and angle separately
        // keeps the push between 0.3 and 1.0 in every direction.
        float angle = static_cast<float>(std::uniform_real_distribution<double>(0, 2 * M_PI)(rng_));
        float push = static_cast<float>(std::uniform_real_distribution<double>(0.3, 1.0)(rng_));
        in.setJoystickOverride({push * std::sin(angle), push * std::cos(angle)});
      }
      // Shift is held or released until the next heading is drawn, not for a single frame.
      if (chance(0.3)) in.pressKey(Key::LeftShift);
      else in.releaseKey(Key::LeftShift);
    }
    if (chance(0.05)) in.addDrag({static_cast<float>(uniform(-40, 41)), static_cast<float>(uniform(-15, 16))});
    // Repeats act as weights: K fills 3 of the 12 places, so a quarter of the taps are K.
    static const Key kTaps[] = {Key::J, Key::K, Key::K, Key::K, Key::Digit1, Key::Digit2, Key::Digit3,
                                Key::C, Key::E, Key::Space, Key::M, Key::Escape};
    if (chance(0.03)) in.tapKey(kTaps[uniform(0, static_cast<int>(std::size(kTaps)))]);
    if (chance(0.01)) {
      in.setPointer({static_cast<float>(uniform(0, 1000)) / 1000.0f, static_cast<float>(uniform(0, 1000)) / 1000.0f});
      in.tapPointer();
    }
  }

  bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }
  // The upper bound is excluded, so a container's size can be passed as it is. It must be greater
  // than lo, since an empty range is undefined for the distribution.
  int uniform(int lo, int hiExcluded) { return std::uniform_int_distribution<int>(lo, hiExcluded - 1)(rng_); }
  std::mt19937_64& rng() { return rng_; }

 private:
  std::mt19937_64 rng_;
  int walkFrames_ = 0;
};

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class Soak {
 public:
  Soak(const Options& o, Session& session) : options_(o), session_(session), player_(o.seed) {}

  int run() {
    // Listening starts before the scene loads, so that lines logged during loading count too. The
    // callback holds this, so it has to be removed before the Soak goes away.
    listener_ = Log::addListener([this](LogKind kind, const std::string& text) { heard(kind, text); });
    SceneLoader::install(world_);
    // Seeded before loading so that draws made while the scene starts up repeat as well.
    Random::global().seed(options_.seed);
    try {
      Session::loadFirstScene(world_, options_.scene, [this](World& w) { SceneLoader::loadByName(w, options_.scene); });
    } catch (const std::exception& e) {
      std::fprintf(stderr, "hantu soak: %s\n", e.what());
      Log::removeListener(listener_);
      return 1;
    }
    // The fraction is dropped: 1 hour at 0.25 s is 3600 / 0.25 = 14400 frames.
    const auto frames = static_cast<uint64_t>(options_.hours * 3600.0 / options_.dt);
    std::printf("soak: scene %s, seed %llu, %llu frames (%.3g h of play at %.3g frames a second)\n",
                options_.scene.c_str(), static_cast<unsigned long long>(options_.seed),
                static_cast<unsigned long long>(frames), options_.hours, 1.0 / options_.dt);
    auto started = std::chrono::steady_clock::now();
    Memory atTenth;
    for (uint64_t frame = 1; frame <= frames; ++frame) {
      player_.play(world_.need<InputSystem>());
      world_.step(static_cast<float>(options_.dt));
      // These intervals count frames, not seconds: 60 frames are one second only at the default
      // frame time, and 15 seconds at 0.25.
      if (frame % 60 == 0) checkFinite(frame);
      if (frame % 600 == 0) keepThePlayerBusy();
      for (int tenth = 1; tenth <= 10; ++tenth)
        if (frame == frames * tenth / 10) {
          Memory m = memoryNow();
          if (tenth == 1) atTenth = m;
          std::printf("soak: %3d%%  frame %llu  rss %.1f MB  peak %.1f MB  errors %d  warnings %d  reloads %d  %s\n",
                      tenth * 10, static_cast<unsigned long long>(frame), m.rss, m.peak, errors_, warnings_, reloads_,
                      whereThePlayerIs().c_str());
          std::fflush(stdout);
        }
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    Log::removeListener(listener_);
    return report(atTenth, memoryNow(), seconds, frames);
  }

 private:
  void heard(LogKind kind, const std::string& text) {
    // Developer lines are dropped, and whatever is neither that nor a DesignerError counts as a
    // warning.
    if (kind == LogKind::Developer) return;
    (kind == LogKind::DesignerError ? errors_ : warnings_)++;
    std::string key = (kind == LogKind::DesignerError ? "error: " : "warning: ") + text;
    // At most 1000 different texts are kept, which bounds the soak's own memory. Texts already in
    // the map go on counting after that, and errors_ counts them all regardless.
    if (lines_.size() < 1000 || lines_.count(key)) ++lines_[key];
  }

  std::string whereThePlayerIs() const {
    game::TavroDevKontrol3D* player = game::TavroDevKontrol3D::instance.get();
    if (!player) return "no player";
    Vec3 p = player->object().transform().position();
    char buf[96];
    std::snprintf(buf, sizeof buf, "player at (%.0f, %.0f, %.0f), health %.0f", p.x, p.y, p.z, player->PlayerHP);
    return buf;
  }

  // Every object's place and every body's velocity, once a second of play.
  void checkFinite(uint64_t frame) {
    // An explicit stack walks the tree, so a deep hierarchy does not use up the call stack.
    std::vector<Transform*> todo;
    for (SceneObject* r : world_.roots()) todo.push_back(&r->transform());
    while (!todo.empty()) {
      Transform* t = todo.back();
      todo.pop_back();
      if (!finite(t->position())) notFinite(frame, t->object().path() + " position");
      for (SceneObject* c : t->children()) todo.push_back(&c->transform());
    }
    for (Rigidbody* body : world_.findComponents<Rigidbody>(true))
      if (!finite(body->velocity())) notFinite(frame, body->object().path() + " velocity");
  }
  void notFinite(uint64_t frame, const std::string& what) {
    // Each object and quantity is reported once, at the frame it was first seen, and no more than
    // 20 in all, since a bad value tends to last for many frames.
    if (notFinite_.size() < 20 && notFinite_.emplace(what, frame).second)
      std::printf("soak: frame %llu: %s is not finite\n", static_cast<unsigned long long>(frame), what.c_str());
  }

  // Every ten seconds: a dead player's scene is loaded again (as the results panel's restart
  // would), and now and then the player is carried to where the game's crowds and bosses are,
  // so a long run meets all of them.
  void keepThePlayerBusy() {
    game::TavroDevKontrol3D* player = game::TavroDevKontrol3D::instance.get();
    // The null test has to come first, and the random reload is drawn only for a living player. In
    // a default hour there are 360 of these checks, so that draw gives fewer than one reload on
    // average.
    if (!player || player->object().tag() != "Player" || player_.chance(0.002)) {
      world_.loadSceneNow(options_.scene);
      ++reloads_;
      return;
    }
    // One check in twenty carries the player, about 18 times in a default hour.
    if (!player_.chance(0.05)) return;
    std::vector<SceneObject*> places;
    for (const char* type : {"SistemSpawnArea", "En_Musuh_Movement", "Obj_Checkpoint", "TavroDevQuestGiver"})
      if (const TypeInfo* info = Registry::instance().find(type))
        for (Component* c : world_.findComponents(*info)) places.push_back(&c->object());
    if (places.empty()) return;
    SceneObject* place = places[static_cast<size_t>(player_.uniform(0, static_cast<int>(places.size())))];
    // The offset sets the player down beside the place and one unit above it, not inside it.
    player->object().transform().setPosition(place->transform().position() + Vec3{2, 1, 2});
  }

  int report(Memory tenth, Memory end, double seconds, uint64_t frames) {
    // A peak of 200 MB at the first tenth and 210 MB at the end gives +5.0%. Without a first
    // reading the growth is shown as 0, which avoids dividing by zero.
    double growth = tenth.peak > 0 ? (end.peak - tenth.peak) / tenth.peak * 100 : 0;
    std::printf("soak: peak memory %.1f MB at 10%%, %.1f MB at 100%% (%+.1f%%)\n", tenth.peak, end.peak, growth);
    std::printf("soak: %zu distinct error and warning lines\n", lines_.size());
    for (const auto& [text, count] : lines_) std::printf("  %6d x %s\n", count, text.c_str());
    // The first text has no placeholder, and printf ignores the spare argument.
    std::printf(notFinite_.empty() ? "soak: every position and velocity stayed finite\n"
                                   : "soak: %zu positions or velocities were not finite\n",
                notFinite_.size());
    std::printf("soak: %.0f s of wall time, %.3f ms a frame\n", seconds, seconds * 1000 / static_cast<double>(frames));
    // Warnings and memory growth are printed but do not change the status.
    return errors_ == 0 && notFinite_.empty() ? 0 : 1;
  }

  Options options_;
  Session& session_;
  World world_;
  RandomPlayer player_;
  int listener_ = 0;
  int errors_ = 0, warnings_ = 0, reloads_ = 0;
  std::map<std::string, int> lines_;
  std::map<std::string, uint64_t> notFinite_;
};

}  // namespace

// Returns 2 for bad usage, 1 when the session cannot start, and otherwise what the run decided.
int runSoak(int argc, char** argv) {
  Options options;
  if (!parseOptions(argc, argv, options)) {
    std::fprintf(stderr, "%s", kUsage);
    return 2;
  }
  try {
    Session::Options so;
    so.echoLogToStderr = false;
    // Declared before the Soak that refers to it, so it is destroyed after it.
    Session session(so);
    Soak soak(options, session);
    return soak.run();
  } catch (const BootError& e) {
    std::fprintf(stderr, "hantu soak: %s\n", e.what());
    return 1;
  }
}

}  // namespace hantu
