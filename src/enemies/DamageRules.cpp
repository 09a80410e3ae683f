/*
 * Matches the other object's tag against a rule list and turns each match into a damage tick.
 * Fixed rules tick straight away, while over-time rules first fill the target's timer; both share
 * one guarded walk and end in damageTick, which reaches the target only through DamageTarget.
 */
#include "enemies/DamageRules.h"

#include "enemies/DamagePopup.h"
#include "enemies/DataDmg.h"
#include "game/KumpulanSuara.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace game {
namespace {

template <class Visit>
void walk(DamageTarget& target, const std::vector<DataDmgs>& rules, SceneObject& other, Visit&& visit) {
  Ref<SceneObject> o(other);
  // A hook of an earlier tick may end the target's hits or take the other object away; the
  // tag is read afresh for every rule.
  for (size_t i = 0; i < rules.size() && o && target.acceptsHits(); ++i)
    if (rules[i].NamaTag == o->tag()) visit(rules[i], *o);
}

}  // namespace

void applyFixedRules(DamageTarget& target, const DataDmg& rules, SceneObject& other) {
  walk(target, rules.DamageFixed, other,
       [&](const DataDmgs& rule, SceneObject& o) { damageTick(target, rules, rule, o); });
}

void applyOverTimeRules(DamageTarget& target, const DataDmg& rules, SceneObject& other) {
  const float step = target.damageOwner().time().fixedDeltaTime;
  walk(target, rules.DamageOverTime, other, [&](const DataDmgs& rule, SceneObject& o) {
    // A reference to the shared timer, so two matching rules each add the step: at 0.02 s it grows
    // by 0.04 per call. One rule alone with a 0.5 s interval ticks about every 25 steps.
    float& s = target.overTimeTimer();
    s += step;
    if (s < rule.WaktuOvertime) return;
    s = 0;
    damageTick(target, rules, rule, o);
  });
}

void damageTick(DamageTarget& target, const DataDmg& rules, const DataDmgs& rule, SceneObject& other) {
  Component& owner = target.damageOwner();
  target.health() -= rule.CustomDmg;  // not clamped: an overkill shows below zero
  if (owner.present(rules.TeksDamage, "SistemDamage.TeksDamage"))
    spawnDamagePopup(owner.world(), *rules.TeksDamage, owner.transform().position(), static_cast<float>(rule.CustomDmg));
  if (rule.Knock) target.knock(static_cast<float>(rule.CustomKnock));
  if (rule.MegaKnock) target.stun();
  if (rule.CustomSound) {
    AudioSource* source = target.ownSoundSource();
    if (owner.present(source, "source")) source->playOneShot(rule.CustomSound);
  }
  if (rule.ObjectAutoHancur) owner.world().destroy(other);
  KumpulanSuara::playOnce(target.hitSound());
  // The hit is announced after health has dropped, and defeat is checked last, so hit hooks run
  // before it.
  target.raiseHit();
  target.checkDefeat();
}

}  // namespace game
