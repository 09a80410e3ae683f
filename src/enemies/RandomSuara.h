#pragma once
// A prop's own hit and break sounds, played on its own sound source (so they come from where
// the prop stands).
#include <memory>
#include <vector>

#include "platform/core/Component.h"

namespace hantu {
class AudioClip;
class AudioSource;
}  // namespace hantu

namespace game {

using namespace hantu;

class RandomSuara : public Component {
 public:
  std::vector<std::shared_ptr<AudioClip>> Suara_Hit;
  std::shared_ptr<AudioClip> Suara_Mati;
  Ref<AudioSource> source;

  void start() override;
  void SuaraHit();
  void SuaraMati();
};

}  // namespace game
