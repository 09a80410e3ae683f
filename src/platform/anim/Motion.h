#pragma once
// Procedural motion: our models are built from primitives, so a clip moves named parts of the
// model with simple periodic or one-way offsets instead of sampling keyframes.
#include <string>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec.h"

namespace hantu {

class SceneObject;

enum class MotionKind {
  Bob,    // moves along `axis`: amplitude · sin(2π · frequency · t + phase)
  Swing,  // turns about `axis` by amplitude° · sin(...); legs use opposite phases to walk
  Lean,   // a constant turn of amplitude° about `axis`
  Spin,   // turns about `axis` at `frequency` turns per second
  Turn,   // turns about `axis` from 0 to amplitude° over the clip, eased (flips, falling over)
  Shift,  // a constant move of amplitude along `axis`
};

const char* motionKindName(MotionKind kind);

struct MotionChannel {
  std::string part;  // a path of names below the animated object; empty is the object itself
  MotionKind kind = MotionKind::Bob;
  Vec3 axis{0, 1, 0};
  float amplitude = 0;
  float frequency = 1;
  float phase = 0;  // degrees
};

// What a channel does at `seconds` into a clip of `length` seconds, scaled by `weight`
// (a cross-fade blends two clips by weighting their offsets).
struct MotionOffset {
  Vec3 position{};
  Quat rotation{};
};
MotionOffset evaluate(const MotionChannel& channel, double seconds, double length, float weight);

// The parts one animated object moves, with the pose each had before motion began; every
// frame's offsets are applied on top of that rest pose, so they never accumulate.
class PartPose {
 public:
  // Index of the part at `path` below `root`, or -1 (with one warning) when there is none.
  int bind(SceneObject& root, const std::string& path, const std::string& owner);
  // Forgets every part.
  void clear();

  void beginFrame();
  void add(int part, const MotionOffset& offset);
  // Writes rest pose plus this frame's offsets to every part still alive.
  void apply();
  // Puts every part back in its rest pose.
  void restore();
  size_t size() const { return parts_.size(); }

 private:
  struct Part {
    std::string path;
    Ref<SceneObject> object;
    Vec3 restPosition;
    Quat restRotation;
    Vec3 position;
    Quat rotation;
  };
  std::vector<Part> parts_;
  std::vector<std::string> missing_;  // warned about once
};

}  // namespace hantu
