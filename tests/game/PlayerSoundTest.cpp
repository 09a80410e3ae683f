// What the player hears of its own character: steps and the jump from its animations, and a
// landing when a fall stops, but not when walking on.
#include <fstream>
#include <sstream>

#include "GameFixture.h"
#include "game/SuaraGerak.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"

using namespace game;
using namespace game::test;
using hantu::AudioClip;
using hantu::AudioSource;

namespace {

// Adds a sound source and a SuaraGerak to the loaded player by hand, so that what is heard can be
// counted on one known source.
class PlayerSounds : public GameFixture {
 protected:
  void SetUp() override {
    // The repository's own sound files are copied into the test's assets first, because clip()
    // below loads them by name from there.
    for (const char* name : {"langkah_pocong", "loncat_pocong", "mendarat_pocong"}) {
      std::ifstream in(std::string(HANTU_SOURCE_DIR) + "/assets/sounds/" + name + ".wav", std::ios::binary);
      std::stringstream bytes;
      bytes << in.rdbuf();
      writeAsset(std::string("sounds/") + name + ".wav", bytes.str());
    }
    load();
    source = &object("Player").addComponent<AudioSource>();
    // A source that began to play by itself would add to the counts the tests compare.
    source->playOnAwake = false;
    sounds = &object("Player/Model/Pocong").addComponent<SuaraGerak>();
    sounds->source = source;
    auto clip = [](const char* name) { return hantu::AssetLibrary::instance().load<AudioClip>(std::string("sounds/") + name + ".wav"); };
    sounds->Langkah = clip("langkah_pocong");
    sounds->Loncat = clip("loncat_pocong");
    sounds->Mendarat = clip("mendarat_pocong");
    frames(1);
  }
  // Frames in which a new sound started, over `n` frames.
  int soundsStarted(int n) {
    int started = 0;
    size_t before = source->soundsPlaying();
    for (int i = 0; i < n; ++i) {
      frames(1);
      // A frame counts once when more sounds play than on the frame before. The baseline follows
      // the count down as sounds end, so a later start is still noticed, but two starts in one
      // frame count as one, and a start in the frame another sound ends goes unseen.
      if (source->soundsPlaying() > before) ++started;
      before = source->soundsPlaying();
    }
    return started;
  }

  AudioSource* source = nullptr;
  SuaraGerak* sounds = nullptr;
};

TEST_F(PlayerSounds, steps_and_the_jump_play_their_clips_when_the_animation_calls) {
  sounds->v_Langkah();
  EXPECT_EQ(source->soundsPlaying(), 1u);
  sounds->v_Loncat();
  EXPECT_EQ(source->soundsPlaying(), 2u) << "over the step";
  // With its clip taken away the call must name the empty field in the log.
  sounds->Loncat = nullptr;
  sounds->v_Loncat();
  EXPECT_TRUE(log.contains("Loncat")) << "a missing clip is a designer error";
}

TEST_F(PlayerSounds, a_fall_that_stops_lands_once_walking_on_does_not_and_a_jump_lands_again) {
  // Without this wait the landing from the scene's start could be counted with the one below.
  seconds(1.0f);  // settled on the ground
  object("Player").transform().setPosition({0, 3, 0});
  EXPECT_EQ(soundsStarted(90), 1) << "one landing";
  input().setJoystickOverride({1, 0});
  EXPECT_EQ(soundsStarted(90), 0) << "walking on flat ground is no landing";
  input().setJoystickOverride({0, 0});
  frames(5);
  player().Btn_Loncat();
  EXPECT_EQ(soundsStarted(120), 1) << "coming down from a jump";
}

}  // namespace
