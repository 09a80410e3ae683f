/*
 * Recomputes the camera's field of view on each late update from the value saved at start, so
 * widening never compounds and a changed aspect is followed.
 */
#include "presentation/PandanganLebar.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Registry.h"
#include "platform/render/Camera.h"

namespace presentation {

HANTU_COMPONENT(PandanganLebar) { t.field("RasioTerkecil", &PandanganLebar::RasioTerkecil); }

float PandanganLebar::fieldOfViewFor(float fov, float ratio, float aspect) {
  // The negated comparisons also catch NaN, and a zero aspect never reaches the division.
  if (!(aspect > 0) || !(ratio > 0) || aspect >= ratio) return fov;
  const float kDegrees = 180.0f / 3.14159265f;
  // For fov 60 and ratio 16:9 on a 4:3 screen: 0.577 * 1.333 = 0.770, about 75 degrees.
  const float halfTan = std::tan(fov / kDegrees * 0.5f) * ratio / aspect;
  return std::min(2.0f * std::atan(halfTan) * kDegrees, 150.0f);
}

void PandanganLebar::start() {
  Camera* camera = object().getComponent<Camera>();
  if (!camera) {
    reportDesignerError("start", "needs a Camera on its own object");
    return;
  }
  ownFieldOfView_ = camera->fieldOfView;
  started_ = true;
}

void PandanganLebar::lateUpdate() {
  Camera* camera = started_ ? object().getComponent<Camera>() : nullptr;
  if (!camera || camera->orthographic) return;
  camera->fieldOfView = fieldOfViewFor(ownFieldOfView_, RasioTerkecil, camera->aspect());
}

}  // namespace presentation
