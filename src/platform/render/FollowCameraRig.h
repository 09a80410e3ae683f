#pragma once
// Follow-camera rigs: a rig that is active in the hierarchy places a camera (its own `camera`,
// else the main camera) after every after-update hook. When several rigs are active, the one
// with the highest `priority` wins, and among equals the one enabled last, so "switch every
// rig off, then one on" selects that one.
//
//   Orbit        looks at target + targetOffset from `distance` away. horizontalAxis is the
//                heading in degrees (unbounded; positive turns the view from +z toward +x);
//                verticalAxis is the pitch in degrees, positive looking down from above,
//                held within minVerticalAxis..maxVerticalAxis (-30..70 by default).
//   FirstPerson  the camera takes the rig object's own world position and rotation: the rig
//                sits at the character's head and the game writes its local rotation.
//
// An orbit rig that avoids obstacles keeps its target in view: a sphere of obstacleRadius cast
// from the look-at point toward the camera's place finds the first solid collider in the way
// (triggers never count, nor the body the rig follows, nor layers outside obstacleLayers),
// and the camera comes in front of it at once, no nearer than minDistance. When the view
// clears it eases back out, most of the way in returnTime seconds.
//
// Pulled in closer than hideWithin (a wall or a trunk at the player's back), the camera would
// show nothing but the character's back: the renderers under hideWhenClose stop drawing until
// it stands farther out again, or the rig stops placing the camera.
#include <vector>

#include "platform/core/Arg.h"
#include "platform/core/Component.h"
#include "platform/core/Subsystem.h"
#include "platform/core/SubsystemOrder.h"
#include "platform/math/Quat.h"

namespace hantu {

class Camera;
class Renderer;

enum class RigMode { Orbit, FirstPerson };

class FollowCameraRig : public Component {
 public:
  RigMode mode = RigMode::Orbit;
  TransformRef target;
  Ref<Camera> camera;  // none: the main camera
  float horizontalAxis = 0;
  float verticalAxis = 20;
  float minVerticalAxis = -30;
  float maxVerticalAxis = 70;
  float distance = 5;
  Vec3 targetOffset{0, 1.5f, 0};  // in world axes, from the target's position
  // Seconds for the camera to cover most of the way to its place; 0 snaps.
  float positionDamping = 0;
  int priority = 0;
  bool avoidObstacles = false;
  float obstacleRadius = 0.25f;
  int obstacleLayers = -1;  // bits of the layers that block the view; -1 all
  float minDistance = 0.5f;
  float returnTime = 0.4f;
  Ref<SceneObject> hideWhenClose;
  float hideWithin = 0;  // 0: never hidden

  // How far from the look-at point the camera stands now (the distance, or less when
  // something is in the way); -1 before the rig first placed a camera.
  float shownDistance() const { return shownDistance_; }

  void setHorizontalAxis(float degrees) { horizontalAxis = degrees; }
  void setVerticalAxis(float value) { verticalAxis = value; }
  float clampedVerticalAxis() const;

  // Where the camera goes for the rig's current values (no damping).
  Vec3 desiredPosition() const;
  Quat desiredRotation() const;

  uint64_t enableOrder() const { return enableOrder_; }
  // The look-at point of an orbit rig.
  Vec3 pivot() const;
  // The distance the camera may stand at now, obstacles considered.
  float clearDistance() const;

  // Whether hideWhenClose is hidden now for standing too close.
  bool hidingTarget() const { return !hidden_.empty(); }

  void onEnable() override;
  void onDisable() override;

 private:
  friend class CameraRigSystem;
  void updateHiding(bool placing);
  void showHidden();
  uint64_t enableOrder_ = 0;
  float shownDistance_ = -1;
  std::vector<Ref<Renderer>> hidden_;
};

// Moves cameras for the rigs; created by the first rig, also headless, because game code
// reads the main camera's placement.
class CameraRigSystem : public Subsystem {
 public:
  int order() const override { return subsystem_order::kCameraRigs; }
  void afterLateUpdate(World& world) override;
  void componentDestroyed(World&, Component& c) override;

  void add(FollowCameraRig& rig);
  void remove(FollowCameraRig& rig);
  // The rig that places the cameras now, if any.
  FollowCameraRig* activeRig() const;

 private:
  std::vector<FollowCameraRig*> rigs_;
  Ref<Camera> lastCamera_;
  Ref<FollowCameraRig> lastRig_;
};

}  // namespace hantu
