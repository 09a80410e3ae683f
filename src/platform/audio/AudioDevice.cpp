/*
 * Runs the one SDL mixer of the process and hands out its channels. play() writes the caller's
 * voice number into owners_ under the channel it got; stop(), setVolume() and isPlaying() act only
 * while that number still matches, so a late call cannot touch a newer sound on a reused channel.
 * Clips that hold a mixer chunk register through track(), which lets close() release them before
 * the mixer goes.
 */
#include "platform/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace hantu {

namespace {
constexpr int kFirstChannels = 32;
// Clamping comes first, so 0.5 gives 64 of the mixer's 128 steps and 1.7 gives 128.
int mixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

AudioDevice& AudioDevice::instance() {
  // Never destroyed: clips cached until exit may still ask it to release their chunks.
  static AudioDevice* device = new AudioDevice();
  return *device;
}

bool AudioDevice::open() {
  if (open_) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    // failed_ is never cleared, so repeated attempts give one warning in total, whichever of the
    // two steps fails.
    if (!failed_) Log::warning(std::string("sound: no audio device (") + SDL_GetError() + "); the game stays silent");
    failed_ = true;
    return false;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    if (!failed_) Log::warning(std::string("sound: the mixer did not open (") + Mix_GetError() + "); the game stays silent");
    failed_ = true;
    // SDL counts these calls, and close() returns early while open_ is false, so the init above
    // has to be undone here.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_Init(MIX_INIT_OGG);
  Mix_AllocateChannels(kFirstChannels);
  owners_.assign(kFirstChannels, 0);
  open_ = true;
  return true;
}

void AudioDevice::close() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  // Chunks must be freed while the mixer still exists.
  auto clips = clips_;
  // releaseChunk() calls untrack(), which erases from clips_, so the loop walks a copy. open_ must
  // still be true here, or the chunks would be dropped without being freed.
  for (AudioClip* c : clips) c->releaseChunk();
  clips_.clear();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  owners_.clear();
  open_ = false;
}

int AudioDevice::play(Mix_Chunk* chunk, float volume, bool loop, uint64_t voice) {
  if (!open_ || !chunk) return -1;
  int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0) {
    // Every channel is busy: overlapping sounds are the point, so make room.
    int count = Mix_AllocateChannels(-1);
    // The -1 above only asks for the count. Doubling takes 32 channels to 64, and the new owners
    // are 0, which no voice uses because voice numbers start at 1.
    Mix_AllocateChannels(count * 2);
    owners_.resize(static_cast<size_t>(count) * 2, 0);
    channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  }
  if (channel < 0) return -1;
  if (static_cast<size_t>(channel) >= owners_.size()) owners_.resize(channel + 1, 0);
  owners_[channel] = voice;
  Mix_Volume(channel, mixVolume(volume));
  return channel;
}

void AudioDevice::stop(int channel, uint64_t voice) {
  if (!open_ || channel < 0 || static_cast<size_t>(channel) >= owners_.size() || owners_[channel] != voice) return;
  Mix_HaltChannel(channel);
  owners_[channel] = 0;
}

void AudioDevice::setVolume(int channel, uint64_t voice, float volume) {
  if (!open_ || channel < 0 || static_cast<size_t>(channel) >= owners_.size() || owners_[channel] != voice) return;
  Mix_Volume(channel, mixVolume(volume));
}

bool AudioDevice::isPlaying(int channel, uint64_t voice) const {
  return open_ && channel >= 0 && static_cast<size_t>(channel) < owners_.size() && owners_[channel] == voice &&
         Mix_Playing(channel) != 0;
}

void AudioDevice::track(AudioClip& clip) {
  if (std::find(clips_.begin(), clips_.end(), &clip) == clips_.end()) clips_.push_back(&clip);
}

void AudioDevice::untrack(AudioClip& clip) { std::erase(clips_, &clip); }

}  // namespace hantu
