// The player's health: hazards and pickups recognised by tag, heals, knocks and death.
#include "game/DataPermanent.h"
#include "game/GameSystem.h"
#include "game/KumpulanSuara.h"
#include "game/TavroDevKontrol3D.h"
#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/CameraEffects.h"
#include "platform/render/DamageNumberSpawner.h"

namespace game {
namespace {
constexpr float kHazardKnock = 10.0f;
constexpr float kKnockedPush = 15.0f;
constexpr float kShakeSeconds = 0.2f;
constexpr float kFlashSeconds = 0.1f;

// Caps the result at max: with a max of 150, 140 plus 20 gives 150, while 100 plus 20 gives 120.
// There is no lower limit, so a negative amount simply subtracts.
float healed(float hp, float max, int amount) { return hp + amount >= max ? max : hp + amount; }
}  // namespace

// The reference is tested before each rule because an earlier one may have destroyed the object.
// Two rules with the same name both apply.
void TavroDevKontrol3D::onTriggerEnter(Collider& other) {
  Ref<SceneObject> o(other.object());
  // Every matching rule applies, hazards first; the tag is read afresh for each rule.
  for (size_t i = 0; i < ListKenaDamage.size() && o; ++i)
    if (ListKenaDamage[i].Nama == o->tag()) hurtBy(ListKenaDamage[i], *o);
  for (size_t i = 0; i < ListPickupKoin.size() && o; ++i)
    if (ListPickupKoin[i].Nama == o->tag()) collect(ListPickupKoin[i], *o);
}

void TavroDevKontrol3D::hurtBy(const ListDMG& r, SceneObject& hazard) {
  PlayerHP -= static_cast<float>(r.DMGCustom);
  if (present(TeksDamage, "TeksDamage")) TeksDamage->spawn(transform().position(), static_cast<float>(r.DMGCustom));
  // Health may be below zero here: a hit of 30 at 20 HP shows -10, and the OnHitted listeners see
  // it too, until CheckDarah sets it to 0.
  SetTextDarah();
  OnHitted.invoke();
  // A hazard always goes away when it hits, whatever its rule says.
  hazard.setActive(false);
  if (r.AutoHancur) world().destroy(hazard);
  if (r.AutoHide) hazard.setActive(false);
  if (r.Knock) {
    AnimasiCustom = true;
    if (present(anim, "anim")) anim->play("PociKnock");
    KnockCustom(kHazardKnock);
  }
  // This tag gets the knock animation even without Knock in its rule, but then no push.
  if (r.Nama == "Ilmu") {
    AnimasiCustom = true;
    if (present(anim, "anim")) anim->play("PociKnock");
  }
  KumpulanSuara::playOnce(r.Clip);
  CameraEffects& effects = CameraEffects::of(world());
  effects.shake(kShakeSeconds);
  effects.flash(Color::red(), kFlashSeconds);
  // Comes last so that on a fatal hit the death animation is started after the knock animation and
  // replaces it.
  CheckDarah();
}

void TavroDevKontrol3D::collect(const ListPickup& p, SceneObject& pickup) {
  if (present(GameSystem::instance, "GameSystem.instance")) {
    // The fraction is dropped: 5 coins at a factor of 1.5 make 7.5 and count as 7.
    GameSystem::instance->Info_TambahKoin(truncateToInt(DoubleKoin * static_cast<float>(p.Koin)));
    GameSystem::instance->Info_TambahScore(truncateToInt(DoubleScore * static_cast<float>(p.Score)));
  }
  if (p.Darah > 0) {
    PlayerHP = healed(PlayerHP, MaxHP, p.Darah);
    SetTextDarah();
  }
  // Raised before the pickup is destroyed, so listeners can still reach it.
  p.Aksi.invoke();
  KumpulanSuara::playOnce(p.Clip);
  // Destroying the parent takes everything below it along, including the pickup.
  if (p.AdaParent) {
    if (Transform* parent = pickup.transform().parent())
      world().destroy(parent->object());
    else
      reportDesignerError("ListPickupKoin.AdaParent", "is set but the pickup '" + pickup.name() + "' has no parent");
  } else {
    world().destroy(pickup);
  }
}

void TavroDevKontrol3D::TambahDarah(int Darah) {
  PlayerHP = healed(PlayerHP, MaxHP, Darah);
  SetTextDarah();
}

// A special animation shields the player from both the push and the animation. The flag is not set
// here, so attacks stay possible.
void TavroDevKontrol3D::Knocked() {
  if (AnimasiCustom) return;
  if (present(rb, "rb")) rb->addForce(-transform().forward() * kKnockedPush, ForceMode::Impulse);
  if (present(anim, "anim")) anim->play("Hitted");
}

void TavroDevKontrol3D::KnockCustom(float Knock) {
  if (present(rb, "rb")) rb->addForce(-transform().forward() * Knock, ForceMode::Impulse);
}

void TavroDevKontrol3D::CheckDarah() {
  // Meninggol makes death happen once: further hits find it set and start no second dying
  // sequence.
  if (PlayerHP > 0 || Meninggol) return;
  PlayerHP = 0;
  Meninggol = true;
  SetTextDarah();
  if (present(anim, "anim")) anim->play("Mati");
  if (present(rb, "rb")) {
    // Stopping the body removes the speed it has now; the very high drag quickly eats up any it
    // gains later.
    rb->drag = 10000;
    rb->angularDrag = 1000;
    rb->setVelocity({});
  }
  // From here on, tag comparisons no longer recognise the player.
  object().setTag("Untagged");
  startSequence(dying());
}

// Leaves one second after the death animation starts before OnMeninggal is raised. IsPernahMati is
// set ahead of that wait.
Sequence TavroDevKontrol3D::dying() {
  DataPermanent::IsPernahMati = true;
  co_await wait(1.0f);
  // Set again in case something cleared it during the wait, so the listeners find it true.
  Meninggol = true;
  OnMeninggal.invoke();
}

}  // namespace game
