/*
 * Runs one endless sequence, putar(), which start() launches only when there is a clip to draw.
 * onCreate() finds the source beforehand, and SaveClip holds the clip of the current round.
 */
#include "enemies/SuaraAcak.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"

namespace game {

HANTU_COMPONENT(SuaraAcak) {
  t.field("Clip", &SuaraAcak::Clip);
  t.field("source", &SuaraAcak::source);
  t.field("SaveClip", &SuaraAcak::SaveClip);
}

void SuaraAcak::onCreate() { source = object().getComponent<AudioSource>(); }

void SuaraAcak::start() {
  if (Clip.empty()) {
    reportDesignerError("Clip", "is empty; nothing plays");
    return;
  }
  startSequence(putar());
}

Sequence SuaraAcak::putar() {
  for (;;) {
    SaveClip = Random::global().pick(Clip);
    if (present(source, "source") && SaveClip) {
      source->clip = SaveClip;
      source->play();
    }
    // A 4 s clip gives a wait of 7 s. An empty list entry counts as length 0, so the loop still
    // pauses for kPause instead of spinning without a wait.
    co_await wait((SaveClip ? SaveClip->length() : 0.0f) + kPause);
  }
}

}  // namespace game
