/*
 * Captures the target and the height at start, overwriting both fields, then blends x and z
 * towards the target.
 */
#include "presentation/FollowXZ.h"

#include <algorithm>

#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace game {

HANTU_COMPONENT(FollowXZ) {
  t.field("CharPos", &FollowXZ::CharPos);
  t.field("FollowSpeed", &FollowXZ::FollowSpeed);
  t.field("SaveY", &FollowXZ::SaveY);
}

void FollowXZ::start() {
  CharPos = TransformRef(world().findWithTag("Player"));
  SaveY = transform().position().y;
}

void FollowXZ::lateUpdate() {
  if (!CharPos) return;
  // The clamp prevents overshooting: speed 5 moves half the way in a 0.1 s frame, exactly onto the
  // target in 0.3 s.
  const float t = std::clamp(FollowSpeed * time().deltaTime, 0.0f, 1.0f);
  Vec3 p = transform().position();
  p = p + (CharPos->position() - p) * t;
  p.y = SaveY;
  transform().setPosition(p);
}

}  // namespace game
