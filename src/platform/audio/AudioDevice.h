#pragma once
// The process's sound device. Nothing opens it unless asked (the windowed game does); until
// then, and when opening fails, every source is silent but keeps exact time.
#include <cstdint>
#include <vector>

struct Mix_Chunk;

namespace hantu {

class AudioClip;

class AudioDevice {
 public:
  static AudioDevice& instance();

  // Opens SDL's audio and the mixer; false, with one warning, when there is no device.
  bool open();
  void close();
  bool isOpen() const { return open_; }

  // Starts a chunk on a free channel; -1 when it cannot. `loop` repeats until stopped.
  int play(Mix_Chunk* chunk, float volume, bool loop, uint64_t voice);
  // Stops a channel only if `voice` still owns it: the mixer reuses finished channels.
  void stop(int channel, uint64_t voice);
  void setVolume(int channel, uint64_t voice, float volume);
  bool isPlaying(int channel, uint64_t voice) const;

  // Clips holding a mixer copy, so that closing can release them first.
  void track(AudioClip& clip);
  void untrack(AudioClip& clip);

 private:
  AudioDevice() = default;
  bool open_ = false;
  bool failed_ = false;
  std::vector<uint64_t> owners_;  // voice that started each channel
  std::vector<AudioClip*> clips_;
};

}  // namespace hantu
