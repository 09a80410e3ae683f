/*
 * Checks that sounds load with the right length, that sources start, overlap, restart and stop
 * them on time, and that volumes reach the mixer. Clips come through the shared asset library, a
 * source on an object in the world plays them, and stepping the world decides when they end. The
 * first tests run with no audio device, where a sound is pure bookkeeping; the later ones open one
 * and read the channel volumes from SDL_mixer. Library, device and group volumes are shared by the
 * whole process, so the fixtures and tests put them back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <SDL_mixer.h>

#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "TestSupport.h"

using namespace hantu;

namespace {

// 0.05 has no exact binary form, so a length divided by it can land just above a whole number.
// framesFor() takes off 1e-4 before rounding up, or such a sound would be given one frame too
// many.
constexpr float kFrame = 0.05f;
constexpr int kRate = 11025;  // scripts/make-sounds

class SoundAssets : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before every test because the library is shared and one test points it at a temporary
    // folder.
    AssetLibrary::instance().setRoot(HANTU_SOURCE_DIR "/assets");
    AssetLibrary::instance().clearCache();
  }
  // The cache would otherwise carry this test's clips, placeholders included, into the next one.
  void TearDown() override { AssetLibrary::instance().clearCache(); }
  // Takes the bare name and adds the folder and the ending. A file that cannot be read gives a
  // placeholder and not null.
  static std::shared_ptr<AudioClip> sound(const std::string& name) {
    return AssetLibrary::instance().load<AudioClip>("sounds/" + name + ".wav");
  }
};

struct Generated {
  const char* name;
  int frames;  // as scripts/make-sounds writes them: int(seconds · 11025) per segment
};

// Each segment is cut to whole frames before the segments are added, so the sums are written out.
// The success sound is 4 · 1323 = 5292 frames, which at 11025 per second is 0.48 s.
const Generated kGenerated[] = {
    {"click", 551},  {"success", 4 * 1323}, {"coins", 4 * 992}, {"failure", 4410},
    {"hit", 1653},   {"jump", 2425},        {"death", 9922},    {"chatter", 5 * (771 + 275)},
    {"langkah_pocong", 1212}, {"mendarat_kunti", 1764}, {"musik_senja", 66150},
};

class GeneratedSoundTest : public SoundAssets, public ::testing::WithParamInterface<Generated> {};

TEST_P(GeneratedSoundTest, has_its_length_without_a_device) {
  // The lengths must come from the file alone, so an open device would make this test prove less.
  // The fixture that opens one closes it again for this reason too.
  ASSERT_FALSE(AudioDevice::instance().isOpen());
  auto clip = sound(GetParam().name);
  ASSERT_FALSE(clip->isPlaceholder()) << clip->info().error;
  EXPECT_EQ(clip->info().sampleRate, kRate);
  EXPECT_EQ(clip->info().frames, GetParam().frames);
  EXPECT_FLOAT_EQ(clip->length(), static_cast<float>(GetParam().frames) / kRate);
}

INSTANTIATE_TEST_SUITE_P(Sounds, GeneratedSoundTest, ::testing::ValuesIn(kGenerated),
                         [](const auto& info) { return std::string(info.param.name); });

// Both loads give the same placeholder, and the second adds no line. Counting all lines and not
// just warnings shows that nothing else is logged either.
TEST_F(SoundAssets, a_missing_sound_is_a_silent_placeholder_with_one_line) {
  LogCapture log;
  auto clip = AssetLibrary::instance().load<AudioClip>("sounds/nothing-here.wav");
  auto again = AssetLibrary::instance().load<AudioClip>("sounds/nothing-here.wav");
  EXPECT_TRUE(clip->isPlaceholder());
  EXPECT_EQ(clip, again);
  EXPECT_EQ(clip->length(), 0.0f);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].kind, LogKind::Warning);
  EXPECT_TRUE(log.contains("sounds/nothing-here.wav"));
}

TEST_F(SoundAssets, a_malformed_sound_names_the_file_and_why) {
  auto dir = std::filesystem::path(::testing::TempDir()) / "hantu-sounds";
  std::filesystem::create_directories(dir / "sounds");
  // The length is given because the text holds zero bytes, and without it the string would end at
  // the first. The 20 bytes are a RIFF/WAVE header of 12 and 8 that form no valid chunk.
  const std::string bytes("RIFF\x10\0\0\0WAVEjunkjunk", 20);
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the library reads it.
  std::ofstream(dir / "sounds" / "broken.wav", std::ios::binary) << bytes;
  AssetLibrary::instance().setRoot(dir.string());
  LogCapture log;
  auto clip = AssetLibrary::instance().load<AudioClip>("sounds/broken.wav");
  EXPECT_TRUE(clip->isPlaceholder());
  ASSERT_EQ(log.count(LogKind::Warning), 1);
  EXPECT_TRUE(log.contains("sounds/broken.wav"));
  EXPECT_TRUE(log.contains("no format chunk"));
}

// These paths throw, unlike a missing file, which gives a placeholder. One climbs out with "..",
// the other is absolute.
TEST_F(SoundAssets, a_path_out_of_the_assets_folder_is_refused) {
  EXPECT_THROW(AssetLibrary::instance().load<AudioClip>("../secret.wav"), AssetError);
  EXPECT_THROW(AssetLibrary::instance().load<AudioClip>("/etc/passwd"), AssetError);
}

class SourceFixture : public SoundAssets {
 protected:
  void SetUp() override {
    SoundAssets::SetUp();
    // The object is in the scene and has no clip when its source is added, so nothing starts to
    // play here.
    object = &world.createObject("KumpulanSuara");
    source = &object->addComponent<AudioSource>();
  }
  void frames(int n) {
    hantu::test::frames(world, n, kFrame);
  }
  // Frames until a sound of `seconds` started now has ended (the last frame included).
  static int framesFor(float seconds) { return static_cast<int>(std::ceil(seconds / kFrame - 1e-4)); }

  World world;
  SceneObject* object = nullptr;
  AudioSource* source = nullptr;
};

// The click lasts 551 / 11025 s, just under one frame, so the first frames() call runs none at all
// and the next one ends it. The death sound takes 18 frames: 1 + 16 have run at the isPlaying()
// check, and the last one ends it.
TEST_F(SourceFixture, one_shots_overlap_on_one_source) {
  auto click = sound("click");
  auto death = sound("death");
  source->playOneShot(death);
  source->playOneShot(click);
  EXPECT_EQ(source->soundsPlaying(), 2u);
  EXPECT_EQ(world.subsystem<AudioSystem>()->soundsPlaying(), 2u);
  frames(framesFor(click->length()) - 1);
  EXPECT_EQ(source->soundsPlaying(), 2u);
  frames(1);
  EXPECT_EQ(source->soundsPlaying(), 1u) << "the click ended, the death sound goes on";
  frames(framesFor(death->length()) - framesFor(click->length()) - 1);
  EXPECT_TRUE(source->isPlaying());
  frames(1);
  EXPECT_FALSE(source->isPlaying());
}

// The clip is shared but each call starts its own playback, so the count is of sounds playing and
// not of different clips.
TEST_F(SourceFixture, the_same_clip_twice_plays_twice) {
  auto hit = sound("hit");
  source->playOneShot(hit);
  frames(1);
  source->playOneShot(hit);
  EXPECT_EQ(source->soundsPlaying(), 2u);
}

// The count stays at 2 because the second play() takes the place of the first, while the one-shot
// is left alone. Without a restart the roar would have ended within the frames that follow.
TEST_F(SourceFixture, play_restarts_the_own_clip_and_leaves_one_shots) {
  source->clip = sound("roar");
  source->playOneShot(sound("success"));
  source->play();
  frames(4);
  source->play();
  EXPECT_EQ(source->soundsPlaying(), 2u);
  frames(framesFor(sound("roar")->length()) - 1);
  EXPECT_TRUE(source->isPlaying()) << "restarted 4 frames in, so still playing";
}

// Forty frames are 2 s, well past the 0.9 s of the death sound.
TEST_F(SourceFixture, a_looping_clip_plays_until_stopped_and_stop_ends_everything) {
  source->clip = sound("footstep");
  source->loop = true;
  source->play();
  source->playOneShot(sound("death"));
  frames(40);
  EXPECT_EQ(source->soundsPlaying(), 1u) << "only the loop is left";
  source->stop();
  EXPECT_FALSE(source->isPlaying());
}

// The opposite of animation, which stands still at scale 0: sounds count the unscaled frame time.
TEST_F(SourceFixture, sounds_keep_real_time_while_the_game_is_paused) {
  world.time().timeScale = 0;
  auto click = sound("click");
  source->playOneShot(click);
  frames(framesFor(click->length()));
  EXPECT_FALSE(source->isPlaying());
}

// No frame runs between the switch and the check, so the sounds must stop within the call itself.
TEST_F(SourceFixture, disabling_the_source_or_its_object_stops_its_sounds) {
  source->playOneShot(sound("death"));
  source->setEnabled(false);
  EXPECT_FALSE(source->isPlaying());
  source->setEnabled(true);
  source->playOneShot(sound("death"));
  object->setActive(false);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(SourceFixture, an_inactive_source_plays_nothing_and_says_so_once) {
  object->setActive(false);
  LogCapture log;
  source->playOneShot(sound("hit"));
  source->playOneShot(sound("hit"));
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(log.count(LogKind::Warning), 1);
}

// The source must not count a placeholder as playing even before a frame has run.
TEST_F(SourceFixture, a_placeholder_plays_nothing) {
  LogCapture log;
  source->playOneShot(AssetLibrary::instance().load<AudioClip>("sounds/missing.wav"));
  EXPECT_FALSE(source->isPlaying());
}

// The object is built outside the scene so that the clip is set before the source becomes active.
// Adding it to the scene then starts the clip, without any call to play().
TEST_F(SoundAssets, play_on_awake_starts_the_clip_when_enabled) {
  World world;
  SceneObject& o = world.createDetached("Musik");
  auto& s = o.addComponent<AudioSource>();
  s.clip = sound("roar");
  world.addToScene(o);
  EXPECT_TRUE(s.isPlaying());
}

// With the dummy audio driver a real mixer runs, so the device path is exercised too.
class OpenDeviceFixture : public SourceFixture {
 protected:
  void SetUp() override {
    // Has to come before open(), when SDL chooses its driver. The last argument 0 keeps a driver
    // already set in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Opened before any clip is loaded, so that loading can also prepare the chunk for the mixer.
    // If this fails, GoogleTest skips the test body.
    ASSERT_TRUE(AudioDevice::instance().open());
    SourceFixture::SetUp();
  }
  void TearDown() override {
    SourceFixture::TearDown();
    // The world is a member and is destroyed after TearDown, so its sources outlive the open
    // device.
    AudioDevice::instance().close();
  }
};

// The end of a sound is still counted in world frames, so the same frame numbers hold as without a
// device.
TEST_F(OpenDeviceFixture, clips_reach_the_mixer_and_keep_the_same_lengths) {
  auto death = sound("death");
  EXPECT_NE(death->chunk(), nullptr);
  source->playOneShot(death);
  source->playOneShot(sound("click"));
  EXPECT_EQ(source->soundsPlaying(), 2u);
  frames(framesFor(sound("click")->length()));
  EXPECT_EQ(source->soundsPlaying(), 1u);
  source->stop();
  EXPECT_FALSE(source->isPlaying());
}

// The clip is still held here, so closing must reach it and take its chunk away. Its length comes
// from the file's data and remains. TearDown closes the device a second time.
TEST_F(OpenDeviceFixture, closing_the_device_releases_every_clip) {
  auto clip = sound("coins");
  ASSERT_NE(clip->chunk(), nullptr);
  AudioDevice::instance().close();
  EXPECT_FALSE(AudioDevice::instance().isOpen());
  EXPECT_EQ(clip->chunk(), nullptr) << "silent again, same length";
  EXPECT_GT(clip->length(), 0.0f);
}

// The volume a mixer channel plays at now, for the one channel playing `clip`'s chunk.
int mixerVolumeOf(const std::shared_ptr<AudioClip>& clip) {
  // Mix_AllocateChannels(-1) and Mix_Volume(ch, -1) only ask and change nothing. A channel that
  // has finished can still name its last chunk, so Mix_Playing is checked first.
  for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
    if (Mix_Playing(ch) && Mix_GetChunk(ch) == clip->chunk()) return Mix_Volume(ch, -1);
  // Not a volume, so "not playing" can be told apart from "playing at 0".
  return -1;
}

// A playing sound takes a new group volume at the next frame, a new sound at its start. That is
// why the click reads 0 before any frame, while the death sound is checked after one.
TEST_F(OpenDeviceFixture, music_and_effects_follow_their_own_volume_settings) {
  auto music = sound("musik_senja");
  auto death = sound("death");
  SceneObject& m = world.createObject("Musik");
  auto& musik = m.addComponent<AudioSource>();
  musik.group = SoundGroup::Music;
  musik.loop = true;
  musik.clip = music;
  musik.play();
  source->playOneShot(death);
  AudioSource::setGroupVolume(SoundGroup::Music, 0.25f);
  frames(1);
  EXPECT_EQ(mixerVolumeOf(music), MIX_MAX_VOLUME / 4) << "the playing loop follows at the next frame";
  EXPECT_EQ(mixerVolumeOf(death), MIX_MAX_VOLUME);
  AudioSource::setGroupVolume(SoundGroup::Effects, 0);
  source->playOneShot(sound("click"));
  // Loading the click again has to give the clip that is playing, since the search compares
  // chunks.
  EXPECT_EQ(mixerVolumeOf(sound("click")), 0) << "a new sound starts at the setting";
  frames(1);
  EXPECT_EQ(mixerVolumeOf(death), 0);
  EXPECT_EQ(mixerVolumeOf(music), MIX_MAX_VOLUME / 4);

  LogCapture log;
  // NaN is refused with a warning and 0.25 stays. A number out of range is not refused but cut to
  // the nearest limit, so 3 becomes 1.
  AudioSource::setGroupVolume(SoundGroup::Music, NAN);
  EXPECT_EQ(log.count(LogKind::Warning), 1);
  EXPECT_FLOAT_EQ(AudioSource::groupVolume(SoundGroup::Music), 0.25f);
  AudioSource::setGroupVolume(SoundGroup::Music, 3);
  EXPECT_FLOAT_EQ(AudioSource::groupVolume(SoundGroup::Music), 1);
  // The group volumes are static and would carry over into later tests. Music is already back at 1
  // from the call above.
  AudioSource::setGroupVolume(SoundGroup::Effects, 1);
}

// A village child's chatter is heard near it, not across the whole map.
TEST_F(OpenDeviceFixture, a_source_with_a_reach_fades_with_its_distance_from_the_main_camera) {
  // The camera starts at the origin, so the source is 10 away. The volume falls evenly between the
  // two distances: (18 - 10) / (18 - 2) = 0.5. It already holds when the sound starts, before any
  // frame.
  SceneObject& camera = world.createObject("Kamera");
  camera.setTag("MainCamera");
  object->transform().setPosition({10, 0, 0});
  source->minDistance = 2;
  source->maxDistance = 18;
  auto death = sound("death");
  source->playOneShot(death);
  EXPECT_EQ(mixerVolumeOf(death), MIX_MAX_VOLUME / 2) << "10 away: half way from 2 to 18";

  camera.transform().setPosition({9, 0, 0});
  frames(1);
  EXPECT_EQ(mixerVolumeOf(death), MIX_MAX_VOLUME) << "within minDistance, followed at the next frame";
  camera.transform().setPosition({10, 0, 30});
  frames(1);
  EXPECT_EQ(mixerVolumeOf(death), 0) << "past maxDistance";
  // Three frames have run so far, 0.15 s of the sound's 0.9 s, so it would still be playing at any
  // volume.
  EXPECT_TRUE(source->isPlaying()) << "silent, not stopped: it keeps its time";

  SceneObject& far = world.createObject("Jauh");
  auto& everywhere = far.addComponent<AudioSource>();
  far.transform().setPosition({500, 0, 0});
  auto click = sound("click");
  everywhere.playOneShot(click);
  EXPECT_EQ(mixerVolumeOf(click), MIX_MAX_VOLUME) << "a source without a reach is heard everywhere";

  // An inactive camera no longer counts as the main one, although it keeps its tag and its place.
  camera.setActive(false);
  frames(1);
  EXPECT_EQ(mixerVolumeOf(death), MIX_MAX_VOLUME) << "no hearer: heard as if it had no reach";
}

}  // namespace
