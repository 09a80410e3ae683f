#pragma once
// Damage rules: which tags hurt a target, by how much, and what else a hit does. One asset is
// shared by every enemy that names it.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Handle.h"

namespace hantu {
class AudioClip;
class SceneObject;
}  // namespace hantu

namespace game {

using namespace hantu;

// One rule, matched by the tag of the object that touches the target.
struct DataDmgs {
  std::string NamaTag;
  int CustomDmg = 0;
  bool ObjectAutoHancur = false;  // destroy the object that brought the tag
  bool Knock = false;
  bool MegaKnock = false;  // stun
  int CustomKnock = 0;     // knock-back force
  std::shared_ptr<AudioClip> CustomSound;
  float WaktuOvertime = 0;  // seconds between ticks; over-time rules only
};

class DataDmg : public Asset {
 public:
  // Popup template cloned at the target for every tick; its first 3D label shows the amount.
  Ref<SceneObject> TeksDamage;
  std::vector<DataDmgs> DamageFixed;     // once, when a tagged object enters
  std::vector<DataDmgs> DamageOverTime;  // repeatedly, while a tagged object stays inside
};

}  // namespace game
