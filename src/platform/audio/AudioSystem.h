#pragma once
// Keeps the world's sound sources in time: each frame, after the after-update hooks, sounds
// that have ended are dropped, so a hook of the next frame sees them stopped.
#include <cstddef>
#include <vector>

#include "platform/core/Subsystem.h"
#include "platform/core/SubsystemOrder.h"

namespace hantu {

class AudioSource;

class AudioSystem final : public Subsystem {
 public:
  ~AudioSystem() override;

  void add(AudioSource& source);
  int order() const override { return subsystem_order::kAudio; }
  void afterLateUpdate(World& world) override;
  void componentDestroyed(World& world, Component& component) override;

  // Sounds playing on every source of the world.
  size_t soundsPlaying() const;

 private:
  std::vector<AudioSource*> sources_;
};

}  // namespace hantu
