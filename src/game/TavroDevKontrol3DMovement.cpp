// The player's per-frame step: fall-out guard, walking relative to the camera, facing, the
// walk animations, camera input; and running, jumping and landing.
#include "game/DataPermanent.h"
#include "game/TavroDevKontrol3D.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/FollowCameraRig.h"
#include "platform/physics/VolumeSensor.h"
#include "platform/ui/TouchField.h"
#include "platform/ui/VirtualJoystick.h"

namespace game {
namespace {
// Where a player who fell off the map comes back.
constexpr Vec3 kRespawn{-143.0f, 4.64f, 70.46f};
constexpr float kFallOutHeight = -2.0f;
// Turning toward the heading is a fixed blend per frame, not scaled by frame time.
constexpr float kTurnBlend = 0.325f;
}  // namespace

void TavroDevKontrol3D::update() {
  // 1. Even while dead or talking.
  if (transform().position().y <= kFallOutHeight) transform().setPosition(kRespawn);

  // 2.
  if (Meninggol || DataPermanent::IsLagiNgobrol) return;

  // 3.
  FungsiLari();

  // 4, 5. Not normalised: a half-tilted stick walks at half speed.
  Vec3 d;
  if (present(JoystickKiri, "JoystickKiri")) d = {JoystickKiri->horizontal(), 0, JoystickKiri->vertical()};
  float s = LagiLari ? PlayerSpeedLari : PlayerSpeed;
  Vec3 m = Quat::euler(0, CameraAngle, 0) * d;

  // 6.
  bool hasBody = present(rb, "rb");
  if (!AnimasiCustom && hasBody) {
    Vec3 v = rb->velocity();
    rb->setVelocity({s * m.x, v.y, s * m.z});
  }

  // 7.
  float a = signedAngle(Vec3::forward(), d.normalized() + Vec3::forward() * 0.001f, Vec3::up());
  Quat headingTps = Quat::euler(0, CameraAngle + a, 0);
  Quat headingFps = Quat::euler(0, CameraAngle, 0);

  // 8. Only the x component is tested: walking exactly along z counts as standing.
  bool standing = hasBody ? rb->velocity().x == 0.0f : true;
  Animator* animator = anim.get();

  if (TipeKamera != CamSet::Mode_TPS) {
    // 9.
    if (standing) {
      if (animator) animator->setBool("Stop", true);
      if (LagiLari) LagiLari = false;
    } else if (!AnimasiCustom) {
      if (animator) {
        animator->play(LagiLari ? "Lari" : "Jalan");
        animator->setBool("Stop", false);
      }
    }
    transform().setRotation(headingFps);
    resetModelRotation();
  } else {
    // 10.
    if (standing) {
      if (animator) animator->setBool("Stop", true);
      if (LagiLari) {
        LagiLari = false;
        resetModelRotation();
      }
    } else if (!AnimasiCustom) {
      if (animator) {
        animator->play(LagiLari ? "Lari" : "Jalan");
        animator->setBool("Stop", false);
      }
      transform().setRotation(Quat::lerp(transform().rotation(), headingTps, kTurnBlend));
    }
  }

  // 11. The heading grows without bound; only the two vertical values are clamped.
  Vec2 drag;
  if (present(TouchField, "TouchField")) drag = TouchField->touchDist();
  CameraAngle += drag.x * CameraSpeed.x;
  CameraAngleY = clamp(CameraAngleY - drag.y * CameraSpeed.y, ClampY.x, ClampY.y);
  CameraAngleYFPS = clamp(CameraAngleYFPS - drag.y * CameraSpeedFPS, ClampYFPS.x, ClampYFPS.y);

  // 12, 13.
  int rigIndex = static_cast<int>(TipeKamera);
  if (auto* rig = element(Kamera, rigIndex, "Kamera"); rig && present(*rig, "Kamera")) {
    (*rig)->setHorizontalAxis(CameraAngle);
    (*rig)->setVerticalAxis(CameraAngleY);
    if (TipeKamera == CamSet::Mode_FPS)
      (*rig)->transform().setLocalRotation(Quat::euler(CameraAngleYFPS, 0, 0));
  }

  // 14. A full look, pitch included, overriding the heading above.
  if (HadapMusuh && present(sensor, "sensor")) {
    sensor->pulse();
    if (SceneObject* nearest = sensor->nearest()) transform().lookAt(nearest->transform().position());
  }
}

void TavroDevKontrol3D::Btn_Lari(bool Lari) {
  if (Meninggol) return;
  LagiLari = Lari;
  if (!Lari) resetModelRotation();
}

void TavroDevKontrol3D::FungsiLari() {
  InputSystem* input = world().subsystem<InputSystem>();
  if (!input) return;
  if (input->keyPressedThisFrame(Key::LeftShift)) LagiLari = true;
  if (input->keyReleasedThisFrame(Key::LeftShift)) {
    resetModelRotation();
    LagiLari = false;
  }
}

void TavroDevKontrol3D::Btn_Loncat() {
  if (Meninggol || !BisaLoncat) return;
  BisaLoncat = false;
  if (present(anim, "anim")) anim->play("Loncat");
  AnimasiCustom = true;
  if (present(Karakter3D, "Karakter3D")) {
    if (ClipPlayer* clips = Karakter3D->getComponent<ClipPlayer>())
      clips->play("Salto");
    else
      reportDesignerError("Karakter3D", "has no clip player for \"Salto\"");
  }
  // A one-off push in continuous-force mode, as the character was tuned with.
  if (present(rb, "rb")) rb->addForce(Vec3::up() * PlayerJump, ForceMode::Force);
}

bool TavroDevKontrol3D::isGround(const Collision& collision, float& upDot) const {
  if (BisaLoncat || !collision.object || collision.contacts.empty()) return false;
  bool tagged = false;
  for (const std::string& tag : ListBisaLoncat)
    if (collision.object->tag() == tag) tagged = true;
  if (!tagged) return false;
  upDot = dot(collision.contacts.front().normal, Vec3::up());
  return true;
}

void TavroDevKontrol3D::onCollisionEnter(const Collision& collision) {
  float upDot = 0;
  if (!isGround(collision, upDot) || upDot <= 0.5f) return;
  if (anim) {
    bool still = rb && rb->velocity().x == 0.0f;
    anim->play(still ? "Idle" : (LagiLari ? "Lari" : "Jalan"));
    anim->setBool("Stop", true);
  }
  AnimasiCustom = false;
  BisaLoncat = true;
}

void TavroDevKontrol3D::onCollisionStay(const Collision& collision) {
  float upDot = 0;
  if (isGround(collision, upDot) && upDot > 0.5f) BisaLoncat = true;
}

}  // namespace game
