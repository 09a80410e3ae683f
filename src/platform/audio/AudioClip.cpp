#include "platform/audio/AudioClip.h"

#include <SDL_mixer.h>

#include <iterator>

#include "platform/audio/AudioDevice.h"
#include "platform/core/DataFile.h"
#include "platform/core/Log.h"

namespace hantu {

namespace {

// Our sounds are short effects; a file this large is a mistake, not a sound to load.
constexpr std::streamoff kLargestSoundFile = 64ll << 20;

std::shared_ptr<AudioClip> silent(const std::string& name, const std::string& why) {
  Log::warning("sound '" + name + "': " + why + "; a silent placeholder plays instead");
  return AudioClip::placeholder(name);
}

}  // namespace

AudioClip::~AudioClip() { releaseChunk(); }

std::shared_ptr<AudioClip> AudioClip::placeholder(const std::string& name) {
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = name;
  clip->placeholder_ = true;
  clip->info_.error = "placeholder";
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::fromFile(const std::string& file, const std::string& name) {
  std::string bytes;
  try {
    bytes = readDataFile(file, static_cast<size_t>(kLargestSoundFile));
  } catch (const FileReadError& e) {
    return silent(name, e.what());
  }
  SoundInfo info = readSoundInfo(bytes);
  if (!info.ok()) return silent(name, file + " is not a sound we can play: " + info.error);
  auto clip = std::make_shared<AudioClip>();
  clip->file_ = file;
  clip->name_ = name;
  clip->info_ = info;
  clip->length_ = static_cast<float>(info.seconds);
  return clip;
}

Mix_Chunk* AudioClip::chunk() {
  if (chunk_ || placeholder_ || chunkFailed_) return chunk_;
  AudioDevice& device = AudioDevice::instance();
  if (!device.isOpen()) return nullptr;
  chunk_ = Mix_LoadWAV(file_.c_str());
  if (!chunk_) {
    chunkFailed_ = true;
    Log::warning("sound '" + name_ + "': the mixer cannot decode it (" + Mix_GetError() + "); it stays silent");
    return nullptr;
  }
  device.track(*this);
  return chunk_;
}

void AudioClip::releaseChunk() {
  if (!chunk_) return;
  AudioDevice& device = AudioDevice::instance();
  device.untrack(*this);
  if (device.isOpen()) Mix_FreeChunk(chunk_);
  chunk_ = nullptr;
}

namespace {

std::shared_ptr<Asset> loadSound(const std::string& path) {
  // A path that leaves the assets folder is refused outright (AssetError); a sound that is
  // merely missing or broken must not stop a scene from loading.
  std::string file = AssetLibrary::instance().resolve(path);
  return AudioClip::fromFile(file, path);
}

const bool registered = [] {
  AssetLibrary::instance().registerLoader(typeid(AudioClip), "sound clip", loadSound);
  return true;
}();

}  // namespace

}  // namespace hantu
