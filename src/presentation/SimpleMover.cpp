/*
 * Each update advances curTime, scales the object by the curve and steps it along forward; past
 * MoveTime + rnd it jumps back to startPos. These steps rely on start having recorded the position
 * and y scale and drawn rnd.
 */
#include "presentation/SimpleMover.h"

#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"

namespace game {

HANTU_COMPONENT(SimpleMover) {
  t.field("forward", &SimpleMover::forward);
  t.field("curve", &SimpleMover::curve);
  t.field("MoveTime", &SimpleMover::MoveTime);
  t.field("speed", &SimpleMover::speed);
  t.field("RandomFactorScale", &SimpleMover::RandomFactorScale);
  t.field("rnd", &SimpleMover::rnd);
  t.field("trans", &SimpleMover::trans);
  t.field("startPos", &SimpleMover::startPos);
  t.field("curTime", &SimpleMover::curTime);
  t.field("startYsize", &SimpleMover::startYsize);
}

void SimpleMover::start() {
  if (auto problem = curve.problem()) {
    reportDesignerError("curve", *problem + "; its keys are put in order");
    curve.sortKeys();
  }
  trans = TransformRef(transform());
  startPos = transform().position();
  rnd = Random::global().range(0.0f, RandomFactorScale);
  startYsize = transform().localScale().y;
}

void SimpleMover::update() {
  curTime += time().deltaTime;
  // curTime can run past the cycle by part of a frame, so the curve may be read slightly beyond 1
  // before the reset.
  const float c = curve.evaluate(curTime / (rnd + MoveTime));
  Transform& t = transform();
  // The starting y scale serves all axes: curve value 0.5 with y scale 2 gives 1 on each.
  t.setLocalScale(Vec3{1, 1, 1} * (c * startYsize));
  t.setPosition(t.position() + t.transformDirection(forward * speed));
  if (curTime > MoveTime + rnd) {
    t.setPosition(startPos);
    curTime = 0;
  }
}

}  // namespace game
