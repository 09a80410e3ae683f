/*
 * Plays one-shot sounds on the audio source that start() finds on the same object. SuaraHit draws
 * a clip from a list on each call, while SuaraMati has one fixed clip. Both return without playing
 * when the source or the clips are missing.
 */
#include "enemies/RandomSuara.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"

namespace game {

HANTU_COMPONENT(RandomSuara) {
  t.field("Suara_Hit", &RandomSuara::Suara_Hit);
  t.field("Suara_Mati", &RandomSuara::Suara_Mati);
  t.field("source", &RandomSuara::source);
  t.entry("SuaraHit", &RandomSuara::SuaraHit);
  t.entry("SuaraMati", &RandomSuara::SuaraMati);
}

void RandomSuara::start() { source = object().getComponent<AudioSource>(); }

void RandomSuara::SuaraHit() {
  if (!present(source, "source")) return;
  // An empty list leaves nothing to draw from, so it is reported and the call ends before pick().
  if (Suara_Hit.empty()) {
    reportDesignerError("Suara_Hit", "is empty");
    return;
  }
  source->playOneShot(Random::global().pick(Suara_Hit));
}

void RandomSuara::SuaraMati() {
  if (!present(source, "source") || !present(Suara_Mati, "Suara_Mati")) return;
  source->playOneShot(Suara_Mati);
}

}  // namespace game
