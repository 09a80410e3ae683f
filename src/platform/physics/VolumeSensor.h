#pragma once
// Lists the objects inside a sphere around its object, nearest first. An object counts when one
// of its colliders (trigger or not) touches the sphere, its layer is in `detectionLayers` and,
// when `detectTags` is not empty, its tag is listed. The sensor's own object and everything
// below it are never detected. Distance is measured to each object's position; objects at the
// same distance come in a fixed order. Colliders are where the physics world has them (as
// after the last step, or PhysicsWorld::syncTransforms); tags, layers and activity are read
// at the pulse.
//
// Detections are refreshed by pulse(): every frame by default, every `pulseInterval` seconds
// when `pulseEachFrame` is off, or only when called when both are off.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EventHook.h"

namespace hantu {

class Collider;

class VolumeSensor : public Component {
 public:
  float sensorRange = 5;
  int detectionLayers = -1;  // a bit per layer; -1 is every layer
  std::vector<std::string> detectTags;
  bool pulseEachFrame = true;
  float pulseInterval = 0;  // seconds of game time; 0 is none
  EventHook onSomeDetection;  // a pulse finds something after finding nothing
  EventHook onNoDetection;    // a pulse finds nothing after finding something

  void pulse();
  // Refuses a negative or non-finite range with a warning.
  void setRange(float range);
  float range() const { return sensorRange; }

  // As of the last pulse, nearest first, without objects destroyed or deactivated since.
  std::vector<SceneObject*> detectedObjects() const;
  SceneObject* nearest() const;
  bool isDetected(const SceneObject& object) const;
  // Raw result of the last pulse, handles to whatever was found.
  const std::vector<Ref<SceneObject>>& detections() const { return detections_; }

  void update() override;

 private:
  struct Found {
    uint64_t key;  // the distance squared, then the object's handle slot for equal distances
    SceneObject* object;
  };
  std::vector<Ref<SceneObject>> detections_;
  float sinceLastPulse_ = 0;
  bool warnedRange_ = false;
};

}  // namespace hantu
