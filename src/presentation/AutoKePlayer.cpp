/*
 * Runs in two stages: tunggu() finds the player and waits, then sets Auto, which lets update()
 * begin moving the object.
 */
#include "presentation/AutoKePlayer.h"

#include "game/GameSystem.h"
#include "platform/core/Registry.h"

namespace game {

namespace {
constexpr float kDelay = 3.0f;
constexpr float kBlend = 0.125f;
constexpr float kAbovePlayer = 0.7f;
// The layer that collides with nothing on the way, so the coin reaches the player.
constexpr int kFlyingLayer = 11;
}  // namespace

HANTU_COMPONENT(AutoKePlayer) {
  t.field("Auto", &AutoKePlayer::Auto);
  t.field("Karakter", &AutoKePlayer::Karakter);
}

void AutoKePlayer::start() { startSequence(tunggu()); }

Sequence AutoKePlayer::tunggu() {
  if (present(GameSystem::instance, "GameSystem.instance") && present(GameSystem::instance->Player, "GameSystem.Player"))
    Karakter = TransformRef(&GameSystem::instance->Player->transform());
  co_await wait(kDelay);
  Auto = true;
  object().setLayer(kFlyingLayer);
}

void AutoKePlayer::update() {
  // Auto is tested first, so the target is not looked at during the wait.
  if (!Auto || !present(Karakter, "Karakter")) return;
  Vec3 position = transform().position();
  Vec3 target = Karakter->position() + Vec3{0, kAbovePlayer, 0};
  // The step shrinks with the distance: a gap of 8 becomes 7, then 6.125.
  transform().setPosition(position + (target - position) * kBlend);
}

}  // namespace game
