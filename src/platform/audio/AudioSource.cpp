/*
 * Plays clips as voices whose end is decided by the world's unscaled clock, not by the mixer.
 * startVoice() records each sound in voices_ with its start time and its channel; the audio system
 * then calls refresh() every frame to drop the voices whose time is up and to send current volumes
 * to the others. Volume combines the source's own setting, its group, the voice's scale and the
 * distance to the hearer.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"

namespace hantu {

namespace {
// Numbers are unique across all sources and start at 1, which leaves 0 to mean a channel that
// nobody owns.
uint64_t nextVoiceId() {
  static uint64_t next = 0;
  return ++next;
}
}  // namespace

void AudioSource::onCreate() { world().need<AudioSystem>().add(*this); }

void AudioSource::onEnable() {
  if (playOnAwake && clip) play();
}

void AudioSource::onDisable() { stop(); }

double AudioSource::now() const { return world().time().unscaledTime; }

void AudioSource::startVoice(const std::shared_ptr<AudioClip>& sound, float scale, bool looped, bool main) {
  if (!isActiveAndEnabled()) {
    if (!warnedInactive_)
      Log::warning("sound source on '" + object().path() + "' is switched off or inactive; it plays nothing");
    warnedInactive_ = true;
    return;
  }
  // A placeholder (or an empty file) has nothing to play and would end at once.
  if (!sound || sound->length() <= 0) return;
  Voice v{nextVoiceId(), sound, now(), scale, looped, main, -1};
  // The channel is -1 when the device is closed or has no chunk. The voice is kept all the same
  // and counts as playing until its time is up; device calls with -1 do nothing.
  v.channel = AudioDevice::instance().play(sound->chunk(), effectiveVolume(scale), looped, v.id);
  voices_.push_back(std::move(v));
}

void AudioSource::stopVoice(const Voice& v) { AudioDevice::instance().stop(v.channel, v.id); }

// The old main voice goes before the new one is tried, so calling this with no clip set simply
// ends the clip that was playing.
void AudioSource::play() {
  for (const Voice& v : voices_)
    if (v.main) stopVoice(v);
  std::erase_if(voices_, [](const Voice& v) { return v.main; });
  startVoice(clip, 1, loop, true);
}

void AudioSource::stop() {
  for (const Voice& v : voices_) stopVoice(v);
  voices_.clear();
}

void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& sound, float volumeScale) {
  startVoice(sound, volumeScale, false, false);
}

float AudioSource::distanceGain() const {
  // The negated test also catches NaN, which then means no distance limit.
  if (!(maxDistance > 0)) return 1;
  AudioSystem* system = world().subsystem<AudioSystem>();
  const SceneObject* hearer = system ? system->hearer(world()) : nullptr;
  if (!hearer) return 1;
  const float d = (transform().position() - hearer->transform().position()).length();
  const float near = std::isfinite(minDistance) ? std::max(0.0f, minDistance) : 0.0f;
  if (!(d > near)) return 1;
  if (d >= maxDistance) return 0;
  // With near 1 and maxDistance 11, a hearer 6 away gives 1 - 5 / 10 = 0.5. The checks above leave
  // d strictly between the two distances, so the divisor is positive even if a designer sets
  // minDistance above maxDistance.
  return 1 - (d - near) / (maxDistance - near);
}

void AudioSource::refresh(double t) {
  AudioDevice& device = AudioDevice::instance();
  // A 2 second clip started at time 10 ends on the first frame at or after 11.999999; the small
  // slack keeps a rounding error from holding it one frame longer. Looped voices never end here.
  std::erase_if(voices_, [&](const Voice& v) {
    // Time decides, so that a silent run and a run with sound agree on when a sound ends.
    bool ended = !v.loop && t - v.start >= v.clip->length() - 1e-6;
    if (ended) stopVoice(v);
    return ended;
  });
  // Volumes are sent again each frame, so a change of mute, group volume or position reaches
  // sounds that are already playing.
  if (device.isOpen())
    for (const Voice& v : voices_) device.setVolume(v.channel, v.id, effectiveVolume(v.scale));
}

HANTU_ENUM(SoundGroup, Effects, Music);

void AudioSource::setGroupVolume(SoundGroup group, float volume) {
  // std::clamp would let NaN through, so it has to be refused first.
  if (!std::isfinite(volume)) {
    Log::warning("audio: a group volume that is not a number is refused");
    return;
  }
  (group == SoundGroup::Music ? MusicVolume : EffectsVolume) = std::clamp(volume, 0.0f, 1.0f);
}

HANTU_COMPONENT(AudioSource) {
  t.staticField("EffectsVolume", &AudioSource::EffectsVolume);
  t.staticField("MusicVolume", &AudioSource::MusicVolume);
  t.field("clip", &AudioSource::clip);
  t.field("volume", &AudioSource::volume);
  t.field("loop", &AudioSource::loop);
  t.field("group", &AudioSource::group);
  t.field("playOnAwake", &AudioSource::playOnAwake);
  t.field("mute", &AudioSource::mute);
  t.field("minDistance", &AudioSource::minDistance);
  t.field("maxDistance", &AudioSource::maxDistance);
  t.readOnly("isPlaying", &AudioSource::isPlaying);
  t.readOnly("soundsPlaying", &AudioSource::soundCount);
  t.entry("Play", &AudioSource::play);
  t.entry("Stop", &AudioSource::stop);
  // An entry point takes at most one argument, so the wrapper passes the clip alone and the scale
  // stays 1.
  t.entry("PlayOneShot", &AudioSource::playOneShotEntry);
}

}  // namespace hantu
