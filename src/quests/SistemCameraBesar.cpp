/*
 * Turns a pointer press into a choice on the map. update casts the ray and hands a hit to tapped,
 * which moves CamUtama over the marker and goes on to select it only if its checkpoint is
 * unlocked; a miss starts hideLater instead. KetemuObject and the ObjectMuncul panel are switched
 * together by both paths.
 */
#include "quests/SistemCameraBesar.h"

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/math/Format.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"
#include "presentation/v_OnClickObject.h"
#include "quests/Obj_Checkpoint.h"

namespace game {

HANTU_COMPONENT(SistemCameraBesar) {
  using S = SistemCameraBesar;
  t.field("CamUtama", &S::CamUtama);
  t.field("cam", &S::cam);
  t.field("TargetLayer", &S::TargetLayer);
  t.field("KetemuObject", &S::KetemuObject);
  t.field("ObjectMuncul", &S::ObjectMuncul);
}

// Replaces whatever cam was set to with the camera on this same object.
void SistemCameraBesar::start() { cam = object().getComponent<Camera>(); }

void SistemCameraBesar::update() {
  const InputSystem* input = world().subsystem<InputSystem>();
  if (!input || !input->pointerPressedThisFrame() || !present(cam, "cam")) return;
  Vec2 pixels = input->pointerPosition();
  Vec3 at = cam->screenToWorldPoint({pixels.x, pixels.y, cam->nearClipPlane});
  Log::developer("Click Pos :(" + formatReal(at.x) + ", " + formatReal(at.y) + ", " + formatReal(at.z) + ")");
  // TargetLayer is used as a bit mask: its default of -1 becomes 32 set bits and so leaves out no
  // layer. Trigger colliders count as hits too.
  auto hit = world().need<PhysicsWorld>().raycast(cam->screenPointToRay(pixels), PhysicsWorld::kInfinity,
                                                  static_cast<uint32_t>(TargetLayer), QueryTriggers::Include);
  if (!hit || !hit->object) {
    startSequence(hideLater());
    return;
  }
  tapped(*hit->object);
}

void SistemCameraBesar::tapped(SceneObject& hit) {
  Log::developer(hit.name());
  if (hit.tag() != "TargetMap") return;
  if (present(CamUtama, "CamUtama")) {
    Vec3 to = hit.transform().position();
    // Keeping the camera's own height makes the move purely horizontal.
    to.y = CamUtama->position().y;
    Tween::move(*CamUtama, to, kCentreSeconds).setEase(Ease::OutBack);
  }
  // The checkpoint may sit on a parent of the object that was hit. A locked one is still centred,
  // but the selection and the panel stay as they were.
  Obj_Checkpoint* point = hit.getComponentInParent<Obj_Checkpoint>();
  if (!point || !point->TeleportTerbuka) {
    Log::developer("Tp Belum Terbuka");
    return;
  }
  if (auto* marker = hit.getComponent<v_OnClickObject>())
    marker->OnCliked();
  else
    Log::designerError(describe() + ": the marker '" + hit.name() + "' has no v_OnClickObject; nothing is selected");
  Log::developer("Tp Terbuka");
  KetemuObject = true;
  if (present(ObjectMuncul, "ObjectMuncul")) ObjectMuncul->setActive(true);
}

Sequence SistemCameraBesar::hideLater() {
  co_await wait(kHideSeconds);
  KetemuObject = false;
  // Looked up again after the wait, since the panel may have gone in the meantime.
  if (ObjectMuncul) ObjectMuncul->setActive(false);
}

}  // namespace game
