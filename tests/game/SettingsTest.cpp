/*
 * Checks that volume and camera sensitivity travel correctly between the sliders, the store and
 * the running game. The scene holds three sliders, three labels and one Pengaturan; moving a
 * slider calls its UbahPengaturan, which saves a percentage, applies it and updates the label.
 * Volumes act on static values of AudioSource, sensitivity on the loaded player's camera speeds.
 * Stored values are read as the scene starts, so they must be written before load().
 */
#include "GameFixture.h"
#include "game/Pengaturan.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

using namespace game;
using namespace game::test;

namespace {

// The three sliders call the same method and pass nothing that says which one moved. Whole numbers
// keep the value a plain percentage that the store can hold as an int.
json slider(const std::string& name, int lo, int hi) {
  return {{"name", name},
          {"components",
           {{{"type", "RectTransform"}},
            {{"type", "Image"}},
            {{"type", "Slider"}, {"minValue", lo}, {"maxValue", hi}, {"wholeNumbers", true},
             {"onValueChanged", {{{"target", "Atur"}, {"component", "Pengaturan"}, {"call", "UbahPengaturan"}}}}}}}};
}

json label(const std::string& name) { return {{"name", name}, {"components", {{{"type", "RectTransform"}}, {{"type", "Text"}}}}}; }

json settings() {
  return json::array({slider("Musik", 0, 100), slider("Efek", 0, 100), slider("Sens", 25, 300), label("TeksMusik"),
                      label("TeksEfek"), label("TeksSens"),
                      {{"name", "Atur"},
                       {"components",
                        {{{"type", "Pengaturan"}, {"SliderMusik", "Musik"}, {"SliderEfek", "Efek"}, {"SliderSensitivitas", "Sens"},
                          {"TeksMusik", "TeksMusik"}, {"TeksEfek", "TeksEfek"}, {"TeksSensitivitas", "TeksSens"}}}}}});
}

}  // namespace

class Settings : public GameFixture {
 protected:
  Pengaturan& atur() { return *object("Atur").getComponent<Pengaturan>(); }
  // Inside the tests this member hides the free function of the same name, so slider("Musik")
  // there means the live component, while settings() above still builds JSON.
  hantu::Slider& slider(const std::string& n) { return *object(n).getComponent<hantu::Slider>(); }
  std::string text(const std::string& n) { return object(n).getComponent<hantu::Text>()->text(); }
};

TEST_F(Settings, a_fresh_store_means_full_volume_and_the_scene_camera_speed) {
  load(settings());
  EXPECT_EQ(slider("Musik").value(), 100);
  EXPECT_EQ(slider("Sens").value(), 100);
  EXPECT_EQ(hantu::AudioSource::MusicVolume, 1);
  EXPECT_EQ(hantu::AudioSource::EffectsVolume, 1);
  // 100 percent leaves the scene's own camera speed unchanged.
  EXPECT_EQ(player().CameraSpeed, hantu::Vec2(0.2f, 0.1f));
  EXPECT_EQ(text("TeksEfek"), "100%");
  // Setting the sliders to their starting positions must not count as a move by the player, or
  // opening the settings would fill an empty store.
  EXPECT_FALSE(store->hasKey("vol_musik")) << "nothing is written until the player moves a slider";
}

TEST_F(Settings, moving_a_slider_stores_its_percent_and_applies_it_at_once) {
  load(settings());
  // setValue() reports the change within the call, so everything below is checked without stepping
  // a frame.
  slider("Musik").setValue(40);
  EXPECT_EQ(store->getInt("vol_musik"), 40);
  EXPECT_FLOAT_EQ(hantu::AudioSource::MusicVolume, 0.4f);
  EXPECT_EQ(text("TeksMusik"), "40%");
  slider("Efek").setValue(0);
  EXPECT_EQ(store->getInt("vol_efek"), 0);
  EXPECT_EQ(hantu::AudioSource::EffectsVolume, 0);
  slider("Sens").setValue(150);
  EXPECT_EQ(store->getInt("sensitivitas"), 150);
  // The scene's speeds are scaled by 1.5: 0.2 becomes 0.3, and in first person 0.1 becomes 0.15.
  EXPECT_FLOAT_EQ(player().CameraSpeed.x, 0.3f);
  EXPECT_FLOAT_EQ(player().CameraSpeedFPS, 0.15f);
  slider("Sens").setValue(50);
  // Half of the original 0.2 is 0.1. Scaling the current 0.3 instead would give 0.15, and the
  // speed would drift with each move.
  EXPECT_FLOAT_EQ(player().CameraSpeed.x, 0.1f) << "a share of the scene's own speed, not of the last one";
}

TEST_F(Settings, stored_settings_apply_when_the_scene_starts_and_odd_values_are_held_to_their_range) {
  store->setInt("vol_musik", 250);
  store->setInt("vol_efek", 30);
  store->setInt("sensitivitas", 5);
  load(settings());
  EXPECT_EQ(hantu::AudioSource::MusicVolume, 1);
  EXPECT_FLOAT_EQ(hantu::AudioSource::EffectsVolume, 0.3f);
  // The stored 5 is raised to the slider's minimum of 25, so the speed is 0.1 times 0.25. In the
  // same way the music volume of 250 is held to 100 and applied as 1.
  EXPECT_FLOAT_EQ(player().CameraSpeed.y, 0.1f * 0.25f);
  EXPECT_EQ(slider("Sens").value(), 25);
  EXPECT_EQ(text("TeksSens"), "25%");
}
