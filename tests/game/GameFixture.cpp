/*
 * Builds the test game as a JSON scene document, together with the process-wide surroundings it
 * runs in. Small helpers produce the characters, models and buttons, playerScene() joins them, and
 * load() hands the result to the scene loader and steps one frame. Objects refer to one another by
 * path strings such as "Player/Model/Pocong", so renaming or moving one means changing its
 * references too. The constructor points the settings store and asset root at test-only ones;
 * values or files needed at start-up have to be written between it and load().
 */
#include "GameFixture.h"

#include "platform/core/ProcessState.h"
#include "TestSupport.h"

namespace game::test {
namespace {

// The constructor writes this to animators/Test.json, the path that model() gives as the
// controller.
const char* kAnimator = R"({
  "defaultState": "Idle",
  "parameters": [{"name": "Stop", "type": "bool", "default": true}],
  "states": [
    {"name": "Idle", "length": 1, "loop": true}, {"name": "Jalan", "length": 1, "loop": true},
    {"name": "Lari", "length": 1, "loop": true}, {"name": "Loncat", "length": 0.8},
    {"name": "Serang", "length": 0.5}, {"name": "PociKnock", "length": 0.6},
    {"name": "Hitted", "length": 0.4}, {"name": "Mati", "length": 1}]
})";

// `base` must match the path of the model() object with the same name. Running speed is double the
// walking speed, so 4 becomes 8. The hub tests rely on the cooldowns 2.5 and 4.
json character(const std::string& name, int hp, float speed) {
  std::string base = "Player/Model/" + name;
  return {{"NamaKarakter", name},
          {"Object3D", base},
          {"MeshKarakter", base},
          {"AnimKarakter", base},
          {"StatKarakter", {{"MaxHP", hp}, {"SPD", speed}, {"SPD_Lari", speed * 2}}},
          {"SpawnSkill", {{"T_Ludah", base + "/Mouth"}, {"T_Kentut", base}, {"T_Teriak", base}}},
          {"SetSkill",
           {{"Skill",
             {{{"NamaSkill", name + " A"}, {"CDSkill", 2.5}},
              {{"NamaSkill", name + " B"}, {"CDSkill", 4}},
              {{"NamaSkill", name + " C"}, {"CDSkill", 6}}}}}}};
}

// The "Mouth" child is the object that character() refers to as T_Ludah.
json model(const std::string& name) {
  return {{"name", name},
          {"components",
           {{{"type", "SkinnedMeshRenderer"}},
            {{"type", "Animator"}, {"controller", "animators/Test.json"}},
            {{"type", "TavroDevAction"}}}},
          {"children", {{{"name", "Mouth"}, {"position", {0, 1.2, 0.4}}}}}};
}

json label(const std::string& name) {
  return {{"name", name}, {"components", {{{"type", "RectTransform"}}, {{"type", "Text"}}}}};
}

// The button refers to itself and its label by full path, so k = 1 works only as "Canvas/Skill1",
// directly under the canvas.
json skillButton(int k) {
  std::string n = "Skill" + std::to_string(k);
  return {{"name", n},
          {"components",
           {{{"type", "RectTransform"}},
            {{"type", "Image"}},
            {{"type", "Button"}},
            {{"type", "TombolSkill"}, {"Teks", "Canvas/" + n + "/Label"}, {"Tombol", "Canvas/" + n}, {"Gambar", "Canvas/" + n}}}},
          {"children", {label("Label")}}};
}

}  // namespace

json playerScene(const json& extra) {
  json canvas = {
      {"name", "Canvas"},
      {"components", {{{"type", "Canvas"}}}},
      {"children",
       {label("Coins"), label("Score"), {{"name", "CoinBar"}}, {{"name", "ScoreBar"}},
        {{"name", "Selesai"}, {"active", false}},
        {{"name", "Health"},
         {"components", {{{"type", "RectTransform"}}, {{"type", "Slider"}}}},
         {"children", {label("Label")}}},
        {{"name", "Stick"}, {"components", {{{"type", "RectTransform"}}, {{"type", "VirtualJoystick"}, {"keyboard", false}}}}},
        {{"name", "Drag"}, {"components", {{{"type", "RectTransform"}}, {{"type", "TouchField"}}}}},
        skillButton(1), skillButton(2), skillButton(3)}}};

  // The three zero cooldowns give one entry per button; setting up the chosen character overwrites
  // them with its own, 2.5 for the first slot.
  json hub = {{"name", "Hub"},
              {"components",
               {{{"type", "GameSystem"},
                 {"Teks_Uang", "Canvas/Coins"},
                 {"Teks_Score", "Canvas/Score"},
                 {"Bar_Uang", "Canvas/CoinBar"},
                 {"Bar_Score", "Canvas/ScoreBar"},
                 {"UI_Selesai", "Canvas/Selesai"},
                 {"Player", "Player"}},
                {{"type", "AudioSource"}},
                {{"type", "KumpulanSuara"}, {"source", "Hub"}},
                {{"type", "TavroDevSistemCooldown"},
                 {"MaxSkillCooldown", {0, 0, 0}},
                 {"Skill", {"Canvas/Skill1", "Canvas/Skill2", "Canvas/Skill3"}}},
                {{"type", "DapatHadiah"}},
                {{"type", "DamageNumberSpawner"}}}}};

  json uiSkill = json::array();
  for (int k = 1; k <= 3; ++k) uiSkill.push_back({{"TulisanSkill", "Canvas/Skill" + std::to_string(k) + "/Label"}});

  json controller = {{"type", "TavroDevKontrol3D"},
                     {"_Karakter", {character("Pocong", 150, 4), character("Kunti", 120, 5)}},
                     {"Kamera", {"RigTPS", "RigFPS"}},
                     {"PlayerJump", 300},
                     {"Karakter3D", "Player/Model"},
                     {"_UiSkill", uiSkill},
                     {"TeksDamage", "Hub"},
                     {"SliderDarah", "Canvas/Health"},
                     {"JoystickKiri", "Canvas/Stick"},
                     {"TouchField", "Canvas/Drag"},
                     {"sensor", "Player/Sensor"},
                     {"ClampY", {-20, 60}},
                     {"ClampYFPS", {-60, 60}},
                     {"CameraSpeed", {0.2, 0.1}},
                     {"CameraSpeedFPS", 0.1},
                     {"ListBisaLoncat", {"Ground"}},
                     {"Action", json::array({json::array(), json::array(), json::array(), json::array(), json::array()})},
                     {"Action_Event", json::array({json::array()})}};

  json body = {{"type", "Rigidbody"}, {"mass", 1}, {"freezeRotationX", true}, {"freezeRotationY", true}, {"freezeRotationZ", true}};
  json capsule = {{"type", "CapsuleCollider"}, {"radius", 0.4}, {"height", 2}, {"slidesOnWalls", true}};
  // json::array() states the type outright: a brace list whose entries are all pairs starting with
  // a string would become an object instead.
  json modelRoot = {{"name", "Model"},
                    {"components", json::array({{{"type", "ClipPlayer"}}})},
                    {"children", json::array({model("Pocong"), model("Kunti")})}};
  json sensor = {{"name", "Sensor"},
                 {"components", json::array({{{"type", "VolumeSensor"}, {"sensorRange", 8}, {"detectTags", {"Target"}}}})}};
  json player = {{"name", "Player"},
                 {"tag", "Player"},
                 {"position", {0, 1, 0}},
                 {"components", json::array({body, capsule, controller})},
                 {"children", json::array({modelRoot, sensor})}};

  json rigTps = {{"name", "RigTPS"}, {"components", json::array({{{"type", "FollowCameraRig"}, {"target", "Player"}}})}};
  json rigFps = {{"name", "RigFPS"},
                 {"components", json::array({{{"type", "FollowCameraRig"}, {"mode", "FirstPerson"}, {"target", "Player"}}})}};
  // With the box centred on its object, it spans y -1 to 0. The player's capsule is 2 high and
  // centred at y 1, so it starts out just touching the top face. The tag is the one listed in
  // ListBisaLoncat.
  json ground = {{"name", "Ground"},
                 {"tag", "Ground"},
                 {"position", {0, -0.5, 0}},
                 {"components", json::array({{{"type", "BoxCollider"}, {"size", {200, 1, 200}}}})}};
  json objects = json::array({canvas, hub, player, rigTps, rigFps, ground});
  for (const json& e : extra) objects.push_back(e);
  return {{"name", "Game"}, {"objects", objects}};
}

// Process-wide state is reset and the generator seeded with 1, so a test's random draws do not
// depend on the tests that ran before it.
GameFixture::GameFixture() {
  hantu::resetProcessState();
  hantu::Random::global().seed(1);
  store = hantu::SettingsStore::openInMemory();
  hantu::Progress::use(store.get());
  // The process id keeps test processes that run at the same time out of one another's folder.
  assets_ = std::filesystem::temp_directory_path() / ("hantu-game-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(assets_ / "animators");
  std::ofstream(assets_ / "animators" / "Test.json") << kAnimator;
  // Read before setRoot() replaces it, or the destructor would restore the test folder.
  previousRoot_ = hantu::AssetLibrary::instance().root();
  hantu::AssetLibrary::instance().setRoot(assets_.string());
  hantu::Log::setEchoToStderr(false);
  world.need<hantu::InputSystem>();
}

// The body runs before the members are destroyed, so Progress lets go of the store while it still
// exists.
GameFixture::~GameFixture() {
  hantu::Progress::use(nullptr);
  hantu::AssetLibrary::instance().setRoot(previousRoot_);
  // Later tests in this process use the same folder path, so cached files must not outlast this
  // one.
  hantu::AssetLibrary::instance().clearCache();
  // With an error_code, a failed removal is reported without throwing filesystem_error, which
  // would end the process if it left a destructor.
  std::error_code ec;
  std::filesystem::remove_all(assets_, ec);
}

void GameFixture::load(const json& extra) {
  hantu::SceneLoader::loadDocument(world, playerScene(extra), "scenes/Game.json");
  frames(1);
}

void GameFixture::frames(int n, float dt) {
  hantu::test::frames(world, n, dt);
}

void GameFixture::writeAsset(const std::string& relative, const std::string& text) {
  // An absolute path would replace assets_ in the join, so `relative` must not begin with a slash.
  std::filesystem::path file = assets_ / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

void GameFixture::writeSound(const std::string& relative, float seconds) {
  // 8 kHz, mono, 8-bit PCM: one byte per sample, 128 is silence.
  const uint32_t rate = 8000;
  // Half a second gives 4000 samples, which is also 4000 bytes.
  const auto samples = static_cast<uint32_t>(seconds * rate);
  // Appends the lowest byte first: 8000 is 0x1F40, so four bytes come out as 40 1F 00 00.
  auto le = [](std::string& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  std::string wav = "RIFF";
  // The size counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk and 8 for
  // the data header make 36, plus the samples.
  le(wav, 36 + samples, 4);
  wav += "WAVEfmt ";
  le(wav, 16, 4);
  le(wav, 1, 2);     // PCM
  le(wav, 1, 2);     // mono
  le(wav, rate, 4);
  le(wav, rate, 4);  // bytes per second
  le(wav, 1, 2);     // block size
  le(wav, 8, 2);     // bits per sample
  wav += "data";
  le(wav, samples, 4);
  wav.append(samples, static_cast<char>(128));
  writeAsset(relative, wav);
}

hantu::SceneObject& GameFixture::object(const std::string& path) {
  hantu::SceneObject* o = world.findByPath(path);
  // googletest turns the exception into a failure of that one test and shows the path, where using
  // a null pointer could end the whole run.
  if (!o) throw std::runtime_error("no object at " + path);
  return *o;
}

}  // namespace game::test
