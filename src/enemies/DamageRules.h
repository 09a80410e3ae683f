#pragma once
// How a target applies its damage rules (DataDmg): the walk over the fixed rules when a tagged
// object enters its trigger volume, and the walk over the over-time rules while one stays
// inside. The kid enemy and the boss share it; each answers the questions of DamageTarget in
// its own way (whether it still takes hits, how it is knocked, which hit sound it plays).
//
//   void onTriggerEnter(Collider& other) override {
//     if (present(SistemDamage, "SistemDamage")) applyFixedRules(*this, *SistemDamage, other.object());
//     ...
//   }
#include <memory>

namespace hantu {
class AudioClip;
class AudioSource;
class Component;
class SceneObject;
}  // namespace hantu

namespace game {

using namespace hantu;

class DataDmg;
struct DataDmgs;

// What the damage walk asks of its target.
class DamageTarget {
 public:
  virtual ~DamageTarget() = default;

  // The component that owns the trigger volume: its position places the popup, its log lines
  // name it.
  virtual Component& damageOwner() = 0;
  // False once the target no longer takes ticks (a defeated kid); checked before every rule.
  virtual bool acceptsHits() const = 0;
  virtual int& health() = 0;
  // The one over-time timer of the target, shared by every rule and every object inside.
  virtual float& overTimeTimer() = 0;
  virtual void knock(float force) = 0;
  virtual void stun() = 0;
  // Where a rule's own sound plays; nullptr skips it with one designer-error line.
  virtual AudioSource* ownSoundSource() = 0;
  // Played on the shared sound player for every tick.
  virtual std::shared_ptr<AudioClip> hitSound() = 0;
  // OnTerkenaHit.
  virtual void raiseHit() = 0;
  // CheckDarah.
  virtual void checkDefeat() = 0;
};

// Every fixed rule whose tag equals the other object's applies, in list order, while the
// target accepts hits.
void applyFixedRules(DamageTarget& target, const DataDmg& rules, SceneObject& other);
// One physics step of `other` staying inside: every matching over-time rule adds the step to
// the shared timer and ticks when the timer reaches its interval.
void applyOverTimeRules(DamageTarget& target, const DataDmg& rules, SceneObject& other);
// One damage tick of `rule` from `other`.
void damageTick(DamageTarget& target, const DataDmg& rules, const DataDmgs& rule, SceneObject& other);

}  // namespace game
