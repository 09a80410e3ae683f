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

// Standing means no horizontal motion at all: walking straight north or south is walking too,
// so it plays the walk, keeps running and turns the heading like any other direction.
bool TavroDevKontrol3D::standsStill() const {
  if (!rb) return true;
  Vec3 v = rb->velocity();
  return v.x == 0.0f && v.z == 0.0f;
}

void TavroDevKontrol3D::update() {
  // A player who fell off the map comes back even while dead or talking.
  if (transform().position().y <= kFallOutHeight) transform().setPosition(kRespawn);
  // Dead or in a conversation: no movement, facing or camera input; physics keeps the body.
  if (Meninggol || DataPermanent::IsLagiNgobrol) return;

  FungsiLari();
  const Vec3 d = stickInput();
  walk(d);
  // Turning toward the stick's direction seen from the camera; nudged forward so a stick held
  // straight back still turns one definite way.
  const float a = signedAngle(Vec3::forward(), d.normalized() + Vec3::forward() * 0.001f, Vec3::up());
  if (TipeKamera != CamSet::Mode_TPS)
    animateFirstPerson();
  else
    animateThirdPerson(Quat::euler(0, CameraAngle + a, 0));
  turnCamera();
  // Facing the nearest target is a full look, pitch included, over the heading set above.
  if (HadapMusuh && present(sensor, "sensor")) {
    sensor->pulse();
    if (SceneObject* nearest = sensor->nearest()) transform().lookAt(nearest->transform().position());
  }
}

Vec3 TavroDevKontrol3D::stickInput() {
  // Not normalised: a half-tilted stick walks at half speed.
  if (!present(JoystickKiri, "JoystickKiri")) return {};
  return {JoystickKiri->horizontal(), 0, JoystickKiri->vertical()};
}

void TavroDevKontrol3D::walk(Vec3 d) {
  // A special animation (attack, jump, knock) leaves the velocity to physics.
  if (AnimasiCustom || !present(rb, "rb")) return;
  const float s = LagiLari ? PlayerSpeedLari : PlayerSpeed;
  const Vec3 m = Quat::euler(0, CameraAngle, 0) * d;
  rb->setVelocity({s * m.x, rb->velocity().y, s * m.z});
}

void TavroDevKontrol3D::playWalk() {
  if (Animator* animator = anim.get()) {
    animator->play(LagiLari ? "Lari" : "Jalan");
    animator->setBool("Stop", false);
  }
}

void TavroDevKontrol3D::animateFirstPerson() {
  if (standsStill()) {
    if (anim) anim->setBool("Stop", true);
    LagiLari = false;
  } else if (!AnimasiCustom) {
    playWalk();
  }
  // The body always faces where the first-person camera looks.
  transform().setRotation(Quat::euler(0, CameraAngle, 0));
  resetModelRotation();
}

void TavroDevKontrol3D::animateThirdPerson(Quat heading) {
  if (standsStill()) {
    if (anim) anim->setBool("Stop", true);
    if (LagiLari) {
      LagiLari = false;
      resetModelRotation();
    }
  } else if (!AnimasiCustom) {
    playWalk();
    // Released, the stick leaves the heading where it is: only walking turns the body.
    transform().setRotation(Quat::lerp(transform().rotation(), heading, kTurnBlend));
  }
}

void TavroDevKontrol3D::turnCamera() {
  // The heading grows without bound; only the two vertical values are clamped.
  Vec2 drag;
  if (present(TouchField, "TouchField")) drag = TouchField->touchDist();
  CameraAngle += drag.x * CameraSpeed.x;
  CameraAngleY = clamp(CameraAngleY - drag.y * CameraSpeed.y, ClampY.x, ClampY.y);
  CameraAngleYFPS = clamp(CameraAngleYFPS - drag.y * CameraSpeedFPS, ClampYFPS.x, ClampYFPS.y);

  auto* rig = element(Kamera, static_cast<int>(TipeKamera), "Kamera");
  if (!rig || !present(*rig, "Kamera")) return;
  (*rig)->setHorizontalAxis(CameraAngle);
  (*rig)->setVerticalAxis(CameraAngleY);
  if (TipeKamera == CamSet::Mode_FPS) (*rig)->transform().setLocalRotation(Quat::euler(CameraAngleYFPS, 0, 0));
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
    anim->play(standsStill() ? "Idle" : (LagiLari ? "Lari" : "Jalan"));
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
