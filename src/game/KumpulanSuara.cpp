/*
 * Plays clips on one shared source. PanggilSuara() looks a clip up by its id and hands it to
 * PlaySuara(), which playOnce() also reaches through the static instance.
 */
#include "game/KumpulanSuara.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"

namespace game {

HANTU_COMPONENT(KumpulanSuara) {
  t.staticField("instance", &KumpulanSuara::instance);
  t.field("source", &KumpulanSuara::source);
  t.field("clips", &KumpulanSuara::clips);
  t.entry("PanggilSuara", &KumpulanSuara::PanggilSuara);
  t.entry("PlaySuara", &KumpulanSuara::PlaySuara);
}

void KumpulanSuara::onCreate() { instance = this; }

void KumpulanSuara::PanggilSuara(int id) {
  auto* clip = element(clips, id, "clips");
  // This covers an id without a list entry; an entry that holds no clip is caught in PlaySuara().
  if (!clip) return;
  PlaySuara(*clip);
}

void KumpulanSuara::PlaySuara(std::shared_ptr<AudioClip> clip) {
  if (!clip || !present(source, "source")) return;
  source->playOneShot(clip);
}

void KumpulanSuara::playOnce(const std::shared_ptr<AudioClip>& clip) {
  if (clip && instance) instance->PlaySuara(clip);
}

}  // namespace game
