#pragma once
// A breakable prop (a crate, a jar, a gravestone): each tagged hit costs one of its hits left,
// with a hit sound; the last one breaks it with its own sound and a hook that scene data may
// tie to a loot drop. Its floating bar is updated only through HittedObject.
#include <memory>
#include <string>
#include <vector>

#include "enemies/NamaObject.h"
#include "platform/core/Component.h"
#include "platform/core/EventHook.h"

namespace hantu {
class AudioClip;
}

namespace game {

using namespace hantu;

class ObjectBisaDiSerang : public Component {
 public:
  int Darah = 0;
  bool AdaParent = false;
  EventHook OnHit;
  EventHook OnMeledak;
  std::vector<std::shared_ptr<AudioClip>> SuaraHit;
  std::shared_ptr<AudioClip> SuaraMeledak;
  std::vector<std::string> KenaDamage;
  std::vector<NamaObject> Object;
  int SaveMax = 0;

  void start() override;
  void onTriggerEnter(Collider& other) override;

  void CheckDarah();
  void SuaraHitObject();
  void SuaraMati();
  void HittedObject();

  bool isBroken() const { return broken_; }

 private:
  void breakApart();
  // Removal waits for the end of the frame; until then a second hit in the same frame must
  // not break it again (a second break sound, hook and loot drop).
  bool broken_ = false;
};

}  // namespace game
