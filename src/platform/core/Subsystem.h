#pragma once
// Engine services that take part in the frame (physics, navigation, tweens, input, audio,
// rendering) plug in here; the core knows nothing of them beyond this interface.

namespace hantu {

class World;
class SceneObject;
class Component;

class Subsystem {
 public:
  virtual ~Subsystem() = default;

  // Smaller runs first among subsystems of the same frame stage; every engine subsystem takes
  // its value from SubsystemOrder.h.
  virtual int order() const { return 0; }

  // 1. Input is sampled.
  virtual void sampleInput(World&) {}
  // 3. One physics step of time.fixedDeltaTime, after the components' physics-step hooks:
  //    simulate, then deliver the step's contacts.
  virtual void physicsStep(World&) {}
  // 4b. After every component's per-frame hook (navigation agents move here).
  virtual void afterUpdate(World&) {}
  // 5b. After timed sequences resumed (tweens advance here).
  virtual void afterSequences(World&) {}
  // 6b. After the after-update hooks (camera rigs follow here).
  virtual void afterLateUpdate(World&) {}
  // 7. Render; only subsystems that draw do anything.
  virtual void render(World&) {}
  // 8. Just before destroyed objects are freed; drop every pointer to them.
  virtual void objectDestroyed(World&, SceneObject&) {}
  virtual void componentDestroyed(World&, Component&) {}
  // 9. Before and after the scene is replaced.
  virtual void sceneUnloading(World&) {}
  virtual void sceneLoaded(World&) {}
};

}  // namespace hantu
