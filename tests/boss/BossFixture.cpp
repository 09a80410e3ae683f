/*
 * Builds the scene that the boss tests run in and gives them handles into it. loadBoss writes the
 * animator controller to the asset root, merges a test's overrides into the default behaviour
 * fields, assembles floor, camera, boss and extra objects as JSON and loads them. It then keeps
 * pointers to the behaviour and health components and hooks the animation table, so that
 * resolved() can report how often a key was resolved. The accessors rely on that load, so a test
 * calls loadBoss before using them.
 */
#include "BossFixture.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/nav/NavAgent.h"

namespace game::test {
namespace {

// Every state the boss's attacks name; lengths chosen apart so waits can be told apart.
const char* kBossAnimator = R"({
  "defaultState": "Idle",
  "parameters": [{"name": "Arahnya", "type": "float"}],
  "states": [
    {"name": "Idle", "length": 2, "loop": true}, {"name": "Idle2", "length": 2, "loop": true},
    {"name": "Walk", "length": 1, "loop": true}, {"name": "Chase", "length": 0.8, "loop": true},
    {"name": "Walk_Belakang", "length": 1, "loop": true}, {"name": "Walk_Kiri", "length": 1, "loop": true},
    {"name": "Walk_Kanan", "length": 1, "loop": true},
    {"name": "Attack_Near", "length": 0.8}, {"name": "Attack_Med", "length": 1.0}, {"name": "Attack_Far", "length": 1.2},
    {"name": "Roar", "length": 1.5}, {"name": "Terbang", "length": 1.0}, {"name": "Thrust", "length": 1.0},
    {"name": "WD_Fly_Stand", "length": 1, "loop": true}, {"name": "TerbangTurun", "length": 1.0},
    {"name": "Atk_wing_1 0", "length": 1.5}, {"name": "DoubleFire", "length": 1.5}, {"name": "Atk_Stomp_Phas2", "length": 1.5}]
})";

// Replaces an existing file of that name, and creates missing parent folders first because an
// output stream does not create them. The stream is a temporary, so the text is flushed and closed
// when the statement ends, before the scene load can read it.
void writeFile(const std::string& relative, const char* text) {
  std::filesystem::path p = std::filesystem::path(hantu::AssetLibrary::instance().root()) / relative;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p) << text;
}

}  // namespace

json BossFixture::keyTable() {
  auto key = [](const std::string& k, std::vector<std::string> names) { return json{{"AnimKey", k}, {"AnimName", names}}; };
  // Key and state name differ in two entries: "Roar Attack" plays Roar and "Custom 1" plays
  // Terbang. Counts therefore go by key, while playing() reports the state name.
  return json::array({key("Idle", {"Idle"}), key("Walk", {"Walk"}), key("Chase", {"Chase"}),
                      key("Walk_Belakang", {"Walk_Belakang"}), key("Walk_Kiri", {"Walk_Kiri"}),
                      key("Walk_Kanan", {"Walk_Kanan"}), key("Attack_Near", {"Attack_Near"}),
                      key("Attack_Med", {"Attack_Med"}), key("Attack_Far", {"Attack_Far"}),
                      key("Roar Attack", {"Roar"}), key("Custom 1", {"Terbang"}), key("Thrust", {"Thrust"})});
}

json BossFixture::defaults() {
  return {{"type", "En_Musuh_Movement"},
          {"isCanChase", true},
          {"En_spd_move", 2},
          {"En_spd_strafe", 1},
          {"En_spd_chase", 4},
          {"Anim", "Boss/Model"},
          {"Nav", "Boss"},
          {"OffSetAtk", {3, 0, 1}},
          {"AnimationName", {{"AnimName", keyTable()}}}};
}

void BossFixture::loadBoss(const json& behaviour, const json& extra) {
  writeFile("animators/Boss.json", kBossAnimator);
  json movement = defaults();
  // The merge is shallow: an override replaces the whole value of its key. A test that changes one
  // animation therefore copies keyTable(), edits it and passes the full AnimationName back.
  for (auto it = behaviour.begin(); it != behaviour.end(); ++it) movement[it.key()] = it.value();
  json boss = {
      {"name", "Boss"},
      {"position", {0, 0, 20}},
      {"rotation", {0, 180, 0}},
      {"components",
       json::array({{{"type", "Rigidbody"}, {"useGravity", false}, {"freezeRotationX", true}, {"freezeRotationY", true},
                     {"freezeRotationZ", true}},
                    {{"type", "NavAgent"}, {"speed", 0}, {"updateRotation", false}, {"stoppingDistance", 0.5}},
                    movement})},
      {"children",
       json::array({{{"name", "Model"}, {"components", json::array({{{"type", "Animator"}, {"controller", "animators/Boss.json"}}})}},
                    {{"name", "Badan"},
                     {"position", {0, 1.5, 0}},
                     {"components",
                      json::array({{{"type", "BoxCollider"}, {"size", {3, 3, 3}}, {"isTrigger", true}},
                                   {{"type", "En_Dmg_Control"},
                                    {"Darah", 300},
                                    {"MaxHP", 300},
                                    {"rb", "Boss"},
                                    {"InfoDarah", {{"Nama", {"Kalong Wewe"}}}}}})}}})}};
  json objects = json::array(
      {{{"name", "Lantai"}, {"components", json::array({{{"type", "NavGeometry"}, {"shape", "Plane"}, {"size", {100, 0, 100}}}})}},
       {{"name", "Kamera"}, {"tag", "MainCamera"}, {"position", {0, 3, -10}}, {"components", json::array({{{"type", "Camera"}}})}},
       boss});
  for (const json& e : extra) objects.push_back(e);
  load(objects);
  boss_ = object("Boss").getComponent<En_Musuh_Movement>();
  health_ = object("Boss/Badan").getComponent<En_Dmg_Control>();
  // Attached after the load, so resolutions during loading are not counted. Each entry gets its
  // own listener holding a copy of its key; with two "Idle" entries, one request for Idle adds two
  // records.
  for (auto& entry : boss_->AnimationName.AnimName) {
    std::string k = entry.AnimKey;
    entry.Action.addListener([this, k] { resolved_.push_back(k); });
  }
  // Drops what loading logged, so line counts in tests start from here; a patrol that begins with
  // the scene leaves no line to count.
  log.clear();
}

hantu::Animator& BossFixture::anim() { return *object("Boss/Model").getComponent<hantu::Animator>(); }
hantu::NavAgent& BossFixture::agent() { return *object("Boss").getComponent<hantu::NavAgent>(); }
std::string BossFixture::playing() { return anim().currentStateName(); }

int BossFixture::resolved(const std::string& key) const {
  return static_cast<int>(std::count(resolved_.begin(), resolved_.end(), key));
}

}  // namespace game::test
