#pragma once
// Small menu scenes written to a folder of their own, loaded by name as the game loads them:
// the shared sound player with the real interface sounds, a transition object whose closing
// animation "end" calls WhereToMove, and whatever a test adds. Scene changes happen for real.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/store/SettingsStore.h"

namespace game::test {

using nlohmann::json;

class MenuFixture : public ::testing::Test {
 public:
  // The closing animation lasts this long; its last moment loads the next scene.
  static constexpr float kClosing = 0.5f;

  // A transition object: UI_Control and the animator whose "end" closes the scene.
  static json transition(const std::string& name, const json& uiControl = json::object());
  // A label with a Text.
  static json label(const std::string& name, const std::string& text = "");
  // A pressable button whose click runs `onClick`.
  static json button(const std::string& name, const json& onClick = json::array(), const json& children = json::array());

 protected:
  MenuFixture();
  ~MenuFixture() override;

  // A scene file NAME with the sound player "Suara" and `objects`.
  void writeScene(const std::string& name, const json& objects);
  // Loads a written scene as the first one and runs one frame, so everything has started.
  void open(const std::string& name);
  void frames(int n);
  void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }

  hantu::SceneObject& object(const std::string& path);
  template <class T>
  T& component(const std::string& path) {
    T* c = object(path).getComponent<T>();
    if (!c) throw std::runtime_error("no such component at " + path);
    return *c;
  }
  // Sound ids (indexes of the shared player's clips) playing now, oldest first.
  std::vector<int> soundsPlaying() const;

  hantu::World world;
  std::unique_ptr<hantu::SettingsStore> store;
  hantu::LogCapture log;
  std::filesystem::path assets;

 private:
  std::string previousRoot_;
};

}  // namespace game::test
