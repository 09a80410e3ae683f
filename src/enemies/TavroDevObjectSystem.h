#pragma once
// A prop that is shoved when hit (a bucket, a ball): it stops dead, then a moment later flies
// off the way the player faces; after its last hit it is removed, leaving something behind.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EventHook.h"

namespace hantu {
class Rigidbody;
}

namespace game {

using namespace hantu;

class TavroDevObjectSystem : public Component {
 public:
  int HP = 0;
  float KnockEffect = 0;
  std::vector<std::string> TagSenjata;
  Ref<SceneObject> SpawnObject;
  EventHook OnDamage;
  EventHook OnDead;
  Ref<Rigidbody> rb;
  Ref<SceneObject> Player;

  void start() override;
  void onTriggerEnter(Collider& other) override;

  void KenaDamage();
  void TerkenaDMG();

  bool isBroken() const { return broken_; }

 private:
  Sequence dorong();
  // Removed at the end of the frame: a later hit in the same frame must not spawn again.
  bool broken_ = false;
};

}  // namespace game
