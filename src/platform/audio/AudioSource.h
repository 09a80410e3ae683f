#pragma once
// A sound source: plays its own clip, or any number of one-shot clips over each other. Every
// sound is tracked by time whether or not a device is open, so isPlaying() and the number of
// sounds playing are the same headless and windowed. Sounds keep real time: a time scale of
// 0 pauses the game, not its sounds.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace hantu {

// What a sound is, for the player's volume settings: effects (the default) or music.
enum class SoundGroup { Effects, Music };

class AudioSource : public Component {
 public:
  // Every source of a group plays at its group's volume, 0 to 1 (the player's settings);
  // process-wide, so a setting holds across scenes.
  static inline float EffectsVolume = 1;
  static inline float MusicVolume = 1;
  static void setGroupVolume(SoundGroup group, float volume);
  static float groupVolume(SoundGroup group) { return group == SoundGroup::Music ? MusicVolume : EffectsVolume; }

  // Designer fields.
  std::shared_ptr<AudioClip> clip;
  float volume = 1;
  bool loop = false;
  bool playOnAwake = true;  // plays `clip` each time the source is enabled
  bool mute = false;
  SoundGroup group = SoundGroup::Effects;
  // How far it is heard. 0 (the default): everywhere at full volume. Otherwise full volume
  // within `minDistance` of the hearer (the main camera), fading evenly to silence at
  // `maxDistance`, followed every frame as either moves.
  float minDistance = 1;
  float maxDistance = 0;

  // Starts `clip` from the beginning, replacing the clip this source was playing (one-shots
  // go on).
  void play();
  // Stops everything this source plays, one-shots included.
  void stop();
  // Plays `sound` once, over whatever is playing.
  void playOneShot(const std::shared_ptr<AudioClip>& sound, float volumeScale = 1);
  bool isPlaying() const { return !voices_.empty(); }
  size_t soundsPlaying() const { return voices_.size(); }
  int soundCount() const { return static_cast<int>(voices_.size()); }
  // The clips playing now, oldest first (for tests).
  std::vector<std::shared_ptr<AudioClip>> clipsPlaying() const {
    std::vector<std::shared_ptr<AudioClip>> out;
    for (const Voice& v : voices_) out.push_back(v.clip);
    return out;
  }

  // The audio system's step: drops sounds that have ended and follows volume changes.
  void refresh(double now);

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;

  void playOneShotEntry(std::shared_ptr<AudioClip> sound) { playOneShot(sound); }

 private:
  struct Voice {
    uint64_t id;
    std::shared_ptr<AudioClip> clip;
    double start;
    float scale;
    bool loop;
    bool main;  // started by play(), not playOneShot()
    int channel;
  };
  void startVoice(const std::shared_ptr<AudioClip>& sound, float scale, bool looped, bool main);
  void stopVoice(const Voice& v);
  double now() const;
  float effectiveVolume(float scale) const { return mute ? 0.0f : volume * scale * groupVolume(group) * distanceGain(); }
  float distanceGain() const;

  std::vector<Voice> voices_;
  bool warnedInactive_ = false;
};

}  // namespace hantu
