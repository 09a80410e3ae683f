/*
 * Runs the two commands that draw a scene: one plays it in a window in real time, the other steps
 * it offscreen and writes a picture. Both parse their arguments with parseOptions, open a Session,
 * then a Window, then a World with a RenderSystem, and load the scene through loadScene. That
 * order makes the world go first at exit and the session last. Without a usable display runPlay
 * hands its options to shoot, after closing any session it had opened. The exit code is 2 for bad
 * arguments and 1 for a failure reported later.
 */
#include "app/Play.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/SceneLoader.h"
#include "platform/input/Screen.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/audio/AudioDevice.h"
#include "platform/ads/Ads.h"
#include "platform/store/DataFolder.h"
#include "platform/ads/AdsPlaceholder.h"
#include "platform/ui/UiDrawList.h"

namespace hantu {
namespace {

namespace fs = std::filesystem;

struct Options {
  std::string scene;
  std::string out;
  // -1 means not given: a screenshot then runs 10 frames, and play goes on until it is closed.
  int frames = -1;
  int width = 1280, height = 720;
  std::string assets;
  std::string dataDir;
  // Log lines on stderr as well as in the log file: always for screenshots, a developer's
  // tool; for play only with --verbose, so a player's terminal stays clean.
  bool verbose = false;
  // Not an option of its own: runPlay copies `verbose` into it, and the screenshot command keeps
  // the default.
  bool echoLog = true;
};

// Accepts digits only, so signs, blanks and fractions fail, and leaves `out` alone on failure. The
// limit of nine digits keeps std::stoi in range: 999999999 still fits a 32-bit int.
bool parseCount(const std::string& text, int lo, int hi, int& out) {
  if (text.empty() || text.size() > 9 || !std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
    return false;
  int v = std::stoi(text);
  if (v < lo || v > hi) return false;
  out = v;
  return true;
}

// Splits at the first 'x': "1280x720" gives 1280 and 720, while "640x480x2" fails because "480x2"
// is not all digits. The width may already be stored when the height fails, so a caller must drop
// both then.
bool parseSize(const std::string& text, int& w, int& h) {
  size_t x = text.find('x');
  if (x == std::string::npos) return false;
  return parseCount(text.substr(0, x), 16, 8192, w) && parseCount(text.substr(x + 1), 16, 8192, h);
}

// argv[0] is the command; positional arguments fill `positional` in order.
std::optional<Options> parseOptions(int argc, char** argv, size_t positionals, std::string& error) {
  Options o;
  std::vector<std::string> pos;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the argument after a flag and moves `i` past it, so that the loop does not meet the
    // value again as an option or a positional.
    auto value = [&](const char* flag) -> std::optional<std::string> {
      if (i + 1 >= argc) {
        error = std::string(flag) + " needs a value";
        return std::nullopt;
      }
      return std::string(argv[++i]);
    };
    if (a == "--frames") {
      auto v = value("--frames");
      if (!v) return std::nullopt;
      if (!parseCount(*v, 1, 1000000, o.frames)) {
        error = "--frames takes a whole number from 1 to 1000000, not '" + *v + "'";
        return std::nullopt;
      }
    } else if (a == "--size") {
      auto v = value("--size");
      if (!v) return std::nullopt;
      if (!parseSize(*v, o.width, o.height)) {
        error = "--size takes WIDTHxHEIGHT, each from 16 to 8192, not '" + *v + "'";
        return std::nullopt;
      }
    } else if (a == "--assets") {
      auto v = value("--assets");
      if (!v) return std::nullopt;
      o.assets = *v;
    } else if (a == "--scene") {
      auto v = value("--scene");
      if (!v) return std::nullopt;
      o.scene = *v;
    } else if (a == "--data-dir") {
      auto v = value("--data-dir");
      if (!v) return std::nullopt;
      o.dataDir = *v;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (!a.empty() && a[0] == '-') {
      error = "unknown option '" + a + "'";
      return std::nullopt;
    } else {
      pos.push_back(a);
    }
  }
  if (pos.size() > positionals) {
    error = "unexpected argument '" + pos[positionals] + "'";
    return std::nullopt;
  }
  // With one positional, as for play, that positional is the scene, so --scene would name a second
  // one.
  if (!pos.empty() && !o.scene.empty() && positionals == 1) {
    error = "the scene is named twice ('" + o.scene + "' and '" + pos[0] + "')";
    return std::nullopt;
  }
  if (!pos.empty() && o.scene.empty()) o.scene = pos[0];
  if (pos.size() > 1) o.out = pos[1];
  return o;
}

// The scene to play when none is named: the title menu, else "Game", else the first scene file
// there is.
std::string defaultScene(const std::string& assets) {
  fs::path dir = fs::path(assets) / "scenes";
  std::error_code ec;
  if (fs::exists(dir / "MainMenu.json", ec)) return "MainMenu";
  if (fs::exists(dir / "Game.json", ec)) return "Game";
  std::vector<std::string> names;
  // With an error code, a missing folder gives an empty loop instead of an exception, and the
  // answer is then "Game".
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
  // Directory order is unspecified; sorting makes the choice repeatable.
  std::sort(names.begin(), names.end());
  return names.empty() ? "Game" : names.front();
}

void loadScene(World& world, const std::string& scene) {
  // A path to a scene file is accepted too, for scenes outside assets/scenes.
  if (scene.size() > 5 && scene.ends_with(".json") && fs::is_regular_file(scene)) {
    // The scene takes its name from the file's stem: "levels/Cave.json" is loaded as scene "Cave".
    std::string file = scene;
    Session::loadFirstScene(world, fs::path(file).stem().string(), [file](World& w) { SceneLoader::loadFile(w, file); });
  } else {
    Session::loadFirstScene(world, scene, [scene](World& w) { SceneLoader::loadByName(w, scene); });
  }
}

// Keeps the stem and turns everything but letters, digits, '-' and '_' into '_': "levels/My
// Cave.json" becomes "My_Cave".
std::string safeFileName(const std::string& scene) {
  std::string s = fs::path(scene).stem().string();
  for (char& c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') c = '_';
  return s.empty() ? "scene" : s;
}

// Renders `options.scene` offscreen and writes options.out. Returns the exit code.
int shoot(const Options& options) {
  std::string error;
  // Checked before anything is opened, so that a bad path does not cost a whole render first.
  if (!checkPngPath(options.out, error)) {
    std::fprintf(stderr, "hantu screenshot: %s\n", error.c_str());
    return 1;
  }
  // SDL reads the driver name when its video part starts, so this has to come before Window::open.
  if (!Window::displayAvailable()) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  std::unique_ptr<Session> session;
  try {
    // The empty data folder gives the session a temporary one, so a screenshot does not run on the
    // player's saved progress.
    session = std::make_unique<Session>(Session::Options{.assets = options.assets, .dataDir = "", .echoLogToStderr = options.echoLog});
  } catch (const BootError& e) {
    std::fprintf(stderr, "hantu screenshot: %s\n", e.what());
    return 1;
  }
  Window::Options wo;
  wo.width = options.width;
  wo.height = options.height;
  wo.hidden = true;
  std::unique_ptr<Window> window = Window::open(wo, error);
  if (!window) {
    std::fprintf(stderr, "hantu screenshot: %s\n", error.c_str());
    return 1;
  }
  // The picture has the asked size whatever the window system made of the window.
  Screen::setSize(options.width, options.height);
  int written = 0;
  {
    World world;
    RenderSystem& renderer = world.addSubsystem(std::make_unique<RenderSystem>());
    renderer.setUiSource(buildUiDrawList);
    try {
      loadScene(world, options.scene);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "hantu screenshot: %s\n", e.what());
      return 1;
    }
    int frames = options.frames > 0 ? options.frames : 10;
    // A fixed step makes the scene's time depend on the frame count alone, not on the machine's
    // speed: 10 frames are 1/6 s.
    for (int i = 0; i < frames; ++i) world.step(1.0f / 60.0f);
    // The pixels are read while the world, which owns the renderer, is still alive.
    if (!writePng(options.out, renderer.width(), renderer.height(), renderer.readPixels(), error)) {
      std::fprintf(stderr, "hantu screenshot: %s\n", error.c_str());
      return 1;
    }
    written = frames;
    world.quit();
  }
  std::printf("wrote %s (%dx%d, %d frames of scene '%s')\n", options.out.c_str(), options.width, options.height,
              written, options.scene.c_str());
  return 0;
}

}  // namespace

int runScreenshot(int argc, char** argv) {
  std::string error;
  auto options = parseOptions(argc, argv, 2, error);
  if (options && (options->scene.empty() || options->out.empty())) error = "usage: hantu screenshot SCENE OUT.png [--frames N] [--size WxH]";
  if (!options || !error.empty()) {
    std::fprintf(stderr, "hantu screenshot: %s\n", error.c_str());
    return 2;
  }
  return shoot(*options);
}

int runPlay(int argc, char** argv) {
  std::string error;
  auto parsed = parseOptions(argc, argv, 1, error);
  if (!parsed) {
    std::fprintf(stderr, "hantu play: %s\n", error.c_str());
    return 2;
  }
  Options options = *parsed;
  options.echoLog = options.verbose;
  // Settled before the display is checked, because the fall-back needs a scene name for its
  // message and its file.
  if (options.scene.empty()) options.scene = defaultScene(assetsRoot(options.assets));

  auto fallBack = [&](const std::string& why) {
    options.out = (fs::temp_directory_path() / ("hantu-" + safeFileName(options.scene) + ".png")).string();
    std::printf("hantu: no display (%s); writing a screenshot of '%s' to %s instead\n", why.c_str(),
                options.scene.c_str(), options.out.c_str());
    std::fflush(stdout);
    // shoot picks the offscreen driver only when no display is announced. Here one may be
    // announced and the window still have failed to open, so the driver is set in either case.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    return shoot(options);
  };
  if (!Window::displayAvailable()) return fallBack("neither DISPLAY nor WAYLAND_DISPLAY is set");

  std::unique_ptr<Session> session;
  try {
    // The player's own progress: the per-user data folder unless one is named.
    std::string data = userDataFolder(options.dataDir);
    // An empty name would mean a throw-away store: never play where progress cannot be kept.
    if (data.empty()) throw BootError("no folder for the saved progress could be made (see the warning above)");
    session = std::make_unique<Session>(Session::Options{.assets = options.assets, .dataDir = data, .echoLogToStderr = options.echoLog});
  } catch (const BootError& e) {
    std::fprintf(stderr, "hantu play: %s\n", e.what());
    return 1;
  }
  Window::Options wo;
  wo.width = options.width;
  wo.height = options.height;
  std::unique_ptr<Window> window = Window::open(wo, error);
  if (!window) {
    // shoot opens a session of its own. The log file and Progress are shared by the whole process,
    // so this session must let go of them first.
    session.reset();
    return fallBack(error);
  }
  // A real sound device and the on-screen stand-in for videos, only when a person plays.
  AudioDevice::instance().open();  // says why in one line when it cannot, and plays silently
  Ads::instance().setService(std::make_unique<PlaceholderAds>());
  {
    World world;
    RenderSystem& renderer = world.addSubsystem(std::make_unique<RenderSystem>());
    renderer.setUiSource(buildUiDrawList);
    try {
      loadScene(world, options.scene);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "hantu play: %s\n", e.what());
      return 1;
    }
    Uint64 freq = SDL_GetPerformanceFrequency();
    // Read after the scene is loaded, so that loading time does not count as play time.
    Uint64 last = SDL_GetPerformanceCounter();
    for (int frame = 0; window->pumpEvents(world); ++frame) {
      Uint64 now = SDL_GetPerformanceCounter();
      float dt = static_cast<float>(static_cast<double>(now - last) / static_cast<double>(freq));
      last = now;
      // The first frame has no earlier one to measure from, so it gets a nominal 1/60 s.
      world.step(frame == 0 ? 1.0f / 60.0f : dt);
      window->present(world.time().targetFrameRate);
      if (world.quitRequested()) break;
      // `frame` counts from 0: with --frames 3 the loop ends after frame 2, the third one.
      if (options.frames > 0 && frame + 1 >= options.frames) break;
    }
    world.quit();
  }
  return 0;
}

}  // namespace hantu
