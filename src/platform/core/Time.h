#pragma once
#include <cstdint>

namespace hantu {

// Frame time as components read it. Scaled time drives the game (sequences, tweens,
// physics); unscaled time keeps running while the game is frozen with a time scale of 0.
struct Time {
  float deltaTime = 0;          // scaled; the fixed step inside physics-step hooks
  float unscaledDeltaTime = 0;
  double time = 0;              // scaled seconds since the world started
  double unscaledTime = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  // A stalled frame never counts for more than this, so it cannot run a burst of physics.
  float maximumDeltaTime = 1.0f / 3.0f;
  int targetFrameRate = -1;     // a request to the window's frame pacing; -1 is none
  uint64_t frameCount = 0;
  bool inFixedStep = false;
};

}  // namespace hantu
