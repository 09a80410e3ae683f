#pragma once
// Keeps the world's sound sources in time: each frame, after the after-update hooks, sounds
// that have ended are dropped, so a hook of the next frame sees them stopped.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Handle.h"

#include "platform/core/Subsystem.h"
#include "platform/core/SubsystemOrder.h"

namespace hantu {

class AudioSource;
class SceneObject;

class AudioSystem final : public Subsystem {
 public:
  ~AudioSystem() override;

  void add(AudioSource& source);
  int order() const override { return subsystem_order::kAudio; }
  void afterLateUpdate(World& world) override;
  void componentDestroyed(World& world, Component& component) override;

  // Sounds playing on every source of the world.
  size_t soundsPlaying() const;

  // Where sounds are heard from: the active object tagged "MainCamera", or none. Looked up
  // again only when the one found is gone, switched off or retagged, and at most once a frame
  // while there is none.
  const SceneObject* hearer(World& world);

 private:
  std::vector<AudioSource*> sources_;
  Ref<SceneObject> hearer_;
  uint64_t hearerSoughtFrame_ = UINT64_MAX;
};

}  // namespace hantu
