#pragma once
// How a character sounds when it moves: a step and a jump when its animations say so (events
// of the walk, run and jump states call v_Langkah and v_Loncat), and a landing when the body
// it belongs to stops a fall. One on each character model, with that character's clips.
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace hantu {
class AudioSource;
class Rigidbody;
}  // namespace hantu

namespace game {

using namespace hantu;

class SuaraGerak : public Component {
 public:
  Ref<AudioSource> source;
  std::shared_ptr<AudioClip> Langkah;
  std::shared_ptr<AudioClip> Loncat;
  std::shared_ptr<AudioClip> Mendarat;
  // A fall faster than this (metres per second) that stops is a landing; walking down a
  // slope or a step is not.
  float KecepatanMendarat = 3;

  void v_Langkah();
  void v_Loncat();

  void start() override;
  void update() override;

 private:
  void play(const std::shared_ptr<AudioClip>& clip, const char* field);
  Ref<Rigidbody> body_;
  float fastestFall_ = 0;  // since the body last stood or rose
};

}  // namespace game
