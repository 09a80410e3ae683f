// A prop's own sounds, and the ambient loop of random clips with a pause between them.
#include "../game/GameFixture.h"
#include "enemies/RandomSuara.h"
#include "enemies/SuaraAcak.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"

using namespace game;
using namespace game::test;
using nlohmann::json;

namespace {

// Runs two sound components on scene objects and listens to them through AudioSource. SetUp()
// writes clips of 1 s and 2 s before a test loads its scene, because the scenes name those files,
// and the expected times rest on their lengths. playOnAwake is off in each scene, so whatever is
// heard was started by the component under test.
class AmbientSound : public GameFixture {
 protected:
  void SetUp() override {
    writeSound("sounds/jangkrik.wav", 2.0f);
    writeSound("sounds/angin.wav", 1.0f);
  }
  hantu::AudioSource& source(const std::string& path) { return *object(path).getComponent<hantu::AudioSource>(); }
};

TEST_F(AmbientSound, one_clip_of_two_seconds_plays_every_five_seconds) {
  load(json::array({{{"name", "Jangkrik"},
                     {"components",
                      {{{"type", "AudioSource"}, {"playOnAwake", false}},
                       {{"type", "SuaraAcak"}, {"Clip", {"sounds/jangkrik.wav"}}}}}}}));
  // Started before the first frame, at 1/60 s.
  std::vector<bool> playing;
  // These are absolute times. Rounds begin near 0.02, 5.02 and 10.02 s and sound for 2 s, so 1, 6
  // and 11 s fall inside a clip and the rest fall in a pause.
  for (float t : {1.0f, 2.5f, 4.5f, 6.0f, 7.5f, 9.5f, 11.0f}) {
    while (world.time().time < t) frames(1);
    playing.push_back(source("Jangkrik").isPlaying());
  }
  EXPECT_EQ(playing, (std::vector<bool>{true, false, false, true, false, false, true}));
  EXPECT_EQ(object("Jangkrik").getComponent<SuaraAcak>()->SaveClip->length(), 2.0f);
}

TEST_F(AmbientSound, the_loop_ends_with_its_object_and_is_not_started_again) {
  load(json::array({{{"name", "Angin"},
                     {"components",
                      {{{"type", "AudioSource"}, {"playOnAwake", false}},
                       {{"type", "SuaraAcak"}, {"Clip", {"sounds/angin.wav", "sounds/jangkrik.wav"}}}}}}}));
  // Half a second is shorter than either clip, so the source is playing whichever one was drawn.
  seconds(0.5f);
  EXPECT_TRUE(source("Angin").isPlaying());
  object("Angin").setActive(false);
  object("Angin").setActive(true);
  seconds(12);
  EXPECT_FALSE(source("Angin").isPlaying());
}

TEST_F(AmbientSound, random_suara_plays_its_hit_and_break_sounds_on_its_own_source) {
  load(json::array({{{"name", "Guci"},
                     {"components",
                      {{{"type", "AudioSource"}, {"playOnAwake", false}},
                       {{"type", "RandomSuara"}, {"Suara_Hit", {"sounds/angin.wav"}}, {"Suara_Mati", "sounds/jangkrik.wav"}}}}}}));
  auto& s = *object("Guci").getComponent<RandomSuara>();
  EXPECT_EQ(s.source.get(), &source("Guci"));
  s.SuaraHit();
  s.SuaraMati();
  // Both calls overlap on one source: the second sound does not cut off the first.
  EXPECT_EQ(source("Guci").soundsPlaying(), 2u);
  seconds(1.5f);
  EXPECT_EQ(source("Guci").soundsPlaying(), 1u) << "the 1 s hit has ended, the 2 s break plays on";
}

}  // namespace
