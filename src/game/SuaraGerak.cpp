/*
 * Plays step and jump clips on request, and follows the vertical speed of the body above it to
 * play a landing clip. Each update keeps the fastest fall so far and, once the fall slows, lets
 * that peak decide.
 */
#include "game/SuaraGerak.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/physics/Rigidbody.h"

namespace game {

HANTU_COMPONENT(SuaraGerak) {
  t.field("source", &SuaraGerak::source);
  t.field("Langkah", &SuaraGerak::Langkah);
  t.field("Loncat", &SuaraGerak::Loncat);
  t.field("Mendarat", &SuaraGerak::Mendarat);
  t.field("KecepatanMendarat", &SuaraGerak::KecepatanMendarat);
  t.entry("v_Langkah", &SuaraGerak::v_Langkah);
  t.entry("v_Loncat", &SuaraGerak::v_Loncat);
}

void SuaraGerak::start() {
  body_ = object().getComponentInParent<Rigidbody>();
}

void SuaraGerak::play(const std::shared_ptr<AudioClip>& clip, const char* field) {
  if (!present(source, "source")) return;
  if (!clip) {
    reportDesignerError(field, "has no clip");
    return;
  }
  source->playOneShot(clip);
}

void SuaraGerak::v_Langkah() { play(Langkah, "Langkah"); }

void SuaraGerak::v_Loncat() { play(Loncat, "Loncat"); }

void SuaraGerak::update() {
  if (!body_) return;
  // The ground stops a fall over a step or two: a fall that was fast and has nearly stopped
  // is a landing.
  const float falling = -body_->velocity().y;
  // With the default of 3, a peak of 5 followed by a reading of 1 is under 1.5 and plays the clip;
  // a peak of 2.5 stays silent.
  fastestFall_ = std::max(fastestFall_, falling);
  if (falling < 0.5f * KecepatanMendarat) {
    if (fastestFall_ > KecepatanMendarat) play(Mendarat, "Mendarat");
    fastestFall_ = 0;
  }
}

}  // namespace game
