/*
 * Turns weapon contacts into hits and hits into a shove. onTriggerEnter() matches the other
 * object's tag and calls KenaDamage(), which event hooks can also call directly; that lowers HP,
 * restarts the shove through TerkenaDMG(), and at zero HP leaves the replacement and requests
 * removal. OnDamage is raised for each counted hit, the last one included, and OnDead follows it
 * after the removal request.
 */
#include "enemies/TavroDevObjectSystem.h"

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace game {

namespace {
constexpr float kShoveDelay = 0.05f;
}

HANTU_COMPONENT(TavroDevObjectSystem) {
  t.field("HP", &TavroDevObjectSystem::HP);
  t.field("KnockEffect", &TavroDevObjectSystem::KnockEffect);
  t.field("TagSenjata", &TavroDevObjectSystem::TagSenjata);
  t.field("SpawnObject", &TavroDevObjectSystem::SpawnObject);
  t.field("OnDamage", &TavroDevObjectSystem::OnDamage);
  t.field("OnDead", &TavroDevObjectSystem::OnDead);
  t.field("rb", &TavroDevObjectSystem::rb);
  t.field("Player", &TavroDevObjectSystem::Player);
  t.entry("KenaDamage", &TavroDevObjectSystem::KenaDamage);
  t.entry("TerkenaDMG", &TavroDevObjectSystem::TerkenaDMG);
}

void TavroDevObjectSystem::start() {
  rb = object().getComponent<Rigidbody>();
  Player = world().findWithTag("Player");
}

void TavroDevObjectSystem::onTriggerEnter(Collider& other) {
  for (const std::string& tag : TagSenjata) {
    // Tested on each pass because a hit made by an earlier tag in this same loop may have broken
    // the prop.
    if (broken_) return;
    if (tag != other.object().tag()) continue;
    Log::developer(other.object().name());
    KenaDamage();
  }
}

void TavroDevObjectSystem::KenaDamage() {
  if (broken_) return;
  HP -= 1;
  TerkenaDMG();
  OnDamage.invoke();
  if (HP <= 0) {
    // Set before OnDead is raised, so a handler that calls KenaDamage() again returns at once and
    // nothing is cloned twice.
    broken_ = true;
    if (SpawnObject) world().clone(*SpawnObject, transform().position(), transform().rotation());
    world().destroy(object());
    OnDead.invoke();
  }
  Log::developer(object().name());
}

void TavroDevObjectSystem::TerkenaDMG() {
  // Drops a shove still in its delay, so two quick hits give one push, timed from the later hit.
  stopAllSequences();
  startSequence(dorong());
}

Sequence TavroDevObjectSystem::dorong() {
  if (rb) rb->setVelocity({0, 0, 0});
  co_await wait(kShoveDelay);
  // Tested after the wait, since the body or the player may have gone in the meantime.
  if (!rb || !present(Player, "Player")) co_return;
  rb->setVelocity(rb->velocity() + Player->transform().forward() * KnockEffect);
}

}  // namespace game
