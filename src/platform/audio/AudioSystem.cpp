#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"

namespace hantu {

AudioSystem::~AudioSystem() {
  // World teardown runs no hooks; the device must still let go of this world's sounds.
  for (AudioSource* s : sources_) s->stop();
}

void AudioSystem::add(AudioSource& source) {
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void AudioSystem::afterLateUpdate(World& world) {
  const double now = world.time().unscaledTime;
  for (AudioSource* s : sources_) s->refresh(now);
}

void AudioSystem::componentDestroyed(World&, Component& component) {
  std::erase_if(sources_, [&](AudioSource* s) { return s == &component; });
}

size_t AudioSystem::soundsPlaying() const {
  size_t n = 0;
  for (const AudioSource* s : sources_) n += s->soundsPlaying();
  return n;
}

}  // namespace hantu
