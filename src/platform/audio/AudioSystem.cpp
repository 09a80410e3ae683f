/*
 * Refreshes a world's sound sources once per frame and finds the object they are heard from.
 * Sources add themselves when created and are held as plain pointers, so componentDestroyed() has
 * to take each one out before the next refresh.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <string_view>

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
  // Only the address is compared, so components of other types match nothing.
  std::erase_if(sources_, [&](AudioSource* s) { return s == &component; });
}

const SceneObject* AudioSystem::hearer(World& world) {
  constexpr std::string_view kTag = "MainCamera";
  if (SceneObject* h = hearer_.get(); h && h->activeInHierarchy() && h->compareTag(kTag)) return h;
  hearer_ = {};
  const uint64_t frame = world.time().frameCount;
  // Many sources may ask in one frame, but only the first one searches. The starting value
  // UINT64_MAX equals no real frame number, so frame 0 searches too.
  if (hearerSoughtFrame_ == frame) return nullptr;
  hearerSoughtFrame_ = frame;
  for (SceneObject* o : world.findAllWithTag(kTag))
    if (o->activeInHierarchy()) {
      hearer_ = Ref<SceneObject>(*o);
      return o;
    }
  return nullptr;
}

size_t AudioSystem::soundsPlaying() const {
  size_t n = 0;
  for (const AudioSource* s : sources_) n += s->soundsPlaying();
  return n;
}

}  // namespace hantu
