/*
 * Gives each menu test a world, a settings store and a temporary asset folder of its own. The
 * constructor sets up process-wide services and points the asset library at the folder; the
 * destructor puts them back. Scene descriptions from the JSON helpers go to writeScene, whose
 * files open then loads, so writing has to come before opening. The lookups and soundsPlaying read
 * the scene that is loaded at that moment.
 */
#include "MenuFixture.h"

#include <fstream>
#include <unistd.h>

#include "game/KumpulanSuara.h"
#include "platform/ads/Ads.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Asset.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/data/SceneLoader.h"
#include "platform/input/InputSystem.h"
#include "platform/store/Progress.h"
#include "TestSupport.h"

namespace game::test {
namespace fs = std::filesystem;

namespace {

// The event sits at the very end of the 0.5 s state. Keep both numbers equal to kClosing, from
// which the tests work out their waits.
const char* kClosingAnimator = R"({
  "defaultState": "buka",
  "states": [
    {"name": "buka"},
    {"name": "end", "length": 0.5, "events": [{"time": 0.5, "function": "WhereToMove"}]}]
})";

const char* kSounds[] = {"click.wav", "success.wav", "coins.wav", "failure.wav"};

}  // namespace

MenuFixture::MenuFixture() {
  // Done before the seed, Ads and the store are set up, so that it cannot undo them.
  hantu::resetProcessState();
  hantu::Random::global().seed(1);
  hantu::Ads::instance().initialise();
  store = hantu::SettingsStore::openInMemory();
  hantu::Progress::use(store.get());
  // The process id keeps test programs running side by side apart. Tests within one process reuse
  // the same path, one after another.
  assets = fs::temp_directory_path() / ("hantu-menu-test-" + std::to_string(::getpid()));
  fs::create_directories(assets / "animators");
  fs::create_directories(assets / "scenes");
  fs::create_directories(assets / "sounds");
  std::ofstream(assets / "animators" / "Tutup.json") << kClosingAnimator;
  // The source path is relative, so the tests must run from the folder that contains assets;
  // otherwise copy_file throws.
  for (const char* s : kSounds) fs::copy_file(fs::path("assets/sounds") / s, assets / "sounds" / s, fs::copy_options::overwrite_existing);
  previousRoot_ = hantu::AssetLibrary::instance().root();
  hantu::AssetLibrary::instance().setRoot(assets.string());
  hantu::Log::setEchoToStderr(false);
  world.need<hantu::InputSystem>();
  hantu::SceneLoader::install(world);
}

MenuFixture::~MenuFixture() {
  // Unloaded first, while Ads, the store and the asset root are still there for components that
  // use them on their way out.
  world.unloadScene();
  hantu::Ads::instance().reset();
  hantu::Progress::use(nullptr);
  hantu::AssetLibrary::instance().setRoot(previousRoot_);
  // The next test writes different files under the same paths, so nothing cached from this folder
  // may remain.
  hantu::AssetLibrary::instance().clearCache();
  // With an error code remove_all does not throw on a file system error, which would end the
  // program from inside a destructor.
  std::error_code ec;
  fs::remove_all(assets, ec);
}

void MenuFixture::writeScene(const std::string& name, const json& objects) {
  // The order of `clips` defines the sound ids that tests compare: 0 click, 1 success, 2 coins, 3
  // failure.
  json sound = {{"name", "Suara"},
                {"components",
                 {{{"type", "AudioSource"}, {"playOnAwake", false}},
                  {{"type", "KumpulanSuara"},
                   {"source", "Suara"},
                   {"clips", {"sounds/click.wav", "sounds/success.wav", "sounds/coins.wav", "sounds/failure.wav"}}}}}};
  json all = json::array({sound});
  for (const json& o : objects) all.push_back(o);
  std::ofstream(assets / "scenes" / (name + ".json")) << json{{"name", name}, {"objects", all}}.dump(1);
}

void MenuFixture::open(const std::string& name) {
  // The check below reads all captured lines, not just those of this load, so an earlier failed
  // load still in the log is reported here too.
  world.loadSceneNow(name);
  // A scene that does not load is the test's own mistake: say why at once.
  for (const hantu::LogCapture::Line& l : log.lines())
    if (l.text.find("was not loaded") != std::string::npos) ADD_FAILURE() << l.text;
  frames(1);
}

void MenuFixture::frames(int n) {
  hantu::test::frames(world, n, 1.0f / 60.0f);
}

json MenuFixture::transition(const std::string& name, const json& uiControl) {
  json control = {{"type", "UI_Control"}};
  // Keys from the caller replace those already set.
  control.update(uiControl);
  return {{"name", name}, {"components", {control, {{"type", "Animator"}, {"controller", "animators/Tutup.json"}}}}};
}

json MenuFixture::label(const std::string& name, const std::string& text) {
  return {{"name", name}, {"components", {{{"type", "RectTransform"}}, {{"type", "Text"}, {"text", text}}}}};
}

json MenuFixture::button(const std::string& name, const json& onClick, const json& children) {
  return {{"name", name},
          {"components", {{{"type", "RectTransform"}}, {{"type", "Image"}}, {{"type", "Button"}, {"onClick", onClick}}}},
          {"children", children}};
}

// Throws on a wrong path, so callers may use the reference unchecked. Inactive objects are found
// as well.
hantu::SceneObject& MenuFixture::object(const std::string& path) {
  hantu::SceneObject* o = world.findByPath(path);
  if (!o) throw std::runtime_error("no object at " + path);
  return *o;
}

std::vector<int> MenuFixture::soundsPlaying() const {
  std::vector<int> ids;
  KumpulanSuara* player = KumpulanSuara::instance.get();
  if (!player || !player->source) return ids;
  // The outer loop follows the playing clips, which keeps their order and repeats: two clicks give
  // {0, 0}. Without a player or source the list is empty.
  for (const auto& clip : player->source->clipsPlaying())
    for (size_t i = 0; i < player->clips.size(); ++i)
      if (player->clips[i] == clip) ids.push_back(static_cast<int>(i));
  return ids;
}

}  // namespace game::test
