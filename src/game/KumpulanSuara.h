#pragma once
// The shared sound player for interface and reward sounds. Sound ids: 0 button press,
// 1 success, 2 coins after a video, 3 failure.
#include <memory>
#include <vector>

#include "platform/core/Component.h"

namespace hantu {
class AudioClip;
class AudioSource;
}  // namespace hantu

namespace game {

using namespace hantu;

class KumpulanSuara : public Component {
 public:
  static inline Ref<KumpulanSuara> instance;

  Ref<AudioSource> source;
  std::vector<std::shared_ptr<AudioClip>> clips;

  void onCreate() override;
  void PanggilSuara(int id);
  void PlaySuara(std::shared_ptr<AudioClip> clip);

  // Plays a clip once on the shared source of the scene, when there is one.
  static void playOnce(const std::shared_ptr<AudioClip>& clip);
};

}  // namespace game
