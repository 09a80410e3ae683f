#pragma once
// A small game scene built from the same data format as the real one: the hub, the interface
// the player needs, the player with two characters, the camera rigs and some ground. Each test
// adds what it needs (hazards, pickups, targets) as extra objects.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>

#include "game/GameSystem.h"
#include "game/TavroDevKontrol3D.h"
#include "platform/core/Asset.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/data/SceneLoader.h"
#include "platform/input/InputSystem.h"
#include "platform/store/Progress.h"
#include "platform/store/SettingsStore.h"

namespace game::test {

using nlohmann::json;

// The player scene; `extra` objects are appended.
json playerScene(const json& extra = json::array());

class GameFixture : public ::testing::Test {
 protected:
  GameFixture();
  ~GameFixture() override;

  // Loads playerScene(extra) and runs one frame, so every component has started.
  void load(const json& extra = json::array());
  void frames(int n, float dt = 1.0f / 60.0f);
  void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }
  hantu::InputSystem& input() { return world.need<hantu::InputSystem>(); }

  TavroDevKontrol3D& player() { return *TavroDevKontrol3D::instance; }
  GameSystem& hub() { return *GameSystem::instance; }
  hantu::SceneObject& object(const std::string& path);
  // The fixture's own assets folder, for data files a test writes.
  const std::filesystem::path& assetsDir() const { return assets_; }
  // Writes a file below the test's assets folder (a template, a material).
  void writeAsset(const std::string& relative, const std::string& text);
  // A silent WAV clip of that length below the assets folder ("sounds/tik.wav").
  void writeSound(const std::string& relative, float seconds);

  hantu::World world;
  std::unique_ptr<hantu::SettingsStore> store;
  hantu::LogCapture log;

 private:
  std::filesystem::path assets_;
  std::string previousRoot_;
};

}  // namespace game::test
