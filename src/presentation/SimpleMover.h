#pragma once
// Drifts its object along a direction while its size follows a curve, then starts over from
// where it began (fireflies, falling leaves, rising embers). A random extra time per object
// keeps a swarm from pulsing in step.
#include "platform/core/Arg.h"
#include "platform/core/Component.h"
#include "platform/math/AnimationCurve.h"

namespace game {

using namespace hantu;

class SimpleMover : public Component {
 public:
  Vec3 forward{0, 0, 1};
  AnimationCurve curve;
  float MoveTime = 10;
  float speed = 0.07f;
  float RandomFactorScale = 0;
  float rnd = 0;
  TransformRef trans;
  Vec3 startPos;
  float curTime = 0;
  float startYsize = 0;

  void start() override;
  void update() override;
};

}  // namespace game
