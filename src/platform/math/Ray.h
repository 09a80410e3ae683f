#pragma once
// A half-line: what a camera casts through a screen point and physics casts against colliders.
#include "platform/math/Vec.h"

namespace hantu {

struct Ray {
  Vec3 origin;
  Vec3 direction;  // unit length
  Vec3 point(float distance) const { return origin + direction * distance; }
};

}  // namespace hantu
