/*
 * Registers the damage rule record and the asset that groups rules into two lists, each member
 * under its own name.
 */
#include "enemies/DataDmg.h"

#include "platform/audio/AudioClip.h"
#include "platform/data/DataAsset.h"

namespace game {

HANTU_RECORD(DataDmgs) {
  t.field("NamaTag", &DataDmgs::NamaTag);
  t.field("CustomDmg", &DataDmgs::CustomDmg);
  t.field("ObjectAutoHancur", &DataDmgs::ObjectAutoHancur);
  t.field("Knock", &DataDmgs::Knock);
  t.field("MegaKnock", &DataDmgs::MegaKnock);
  t.field("CustomKnock", &DataDmgs::CustomKnock);
  t.field("CustomSound", &DataDmgs::CustomSound);
  t.field("WaktuOvertime", &DataDmgs::WaktuOvertime);
}

// Both lists use the same record, but WaktuOvertime is read only when walking DamageOverTime.
HANTU_DATA_ASSET(DataDmg) {
  t.field("TeksDamage", &DataDmg::TeksDamage);
  t.field("DamageFixed", &DataDmg::DamageFixed);
  t.field("DamageOverTime", &DataDmg::DamageOverTime);
}

}  // namespace game
