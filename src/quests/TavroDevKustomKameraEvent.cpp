/*
 * Looks up a key in the CustomKamera table and plays the matching entry as a timed sequence, with
 * run raising OnActive, waiting waktu and then raising OnEnd.
 */
#include "quests/TavroDevKustomKameraEvent.h"

#include "platform/core/Registry.h"

namespace game {

HANTU_RECORD_NAMED(TavroDevKustomKameraEvent::_Event, KameraEvent, "TavroDevKustomKameraEvent._Event") {
  t.field("KeyName", &TavroDevKustomKameraEvent::_Event::KeyName);
  t.field("OnActive", &TavroDevKustomKameraEvent::_Event::OnActive);
  t.field("OnEnd", &TavroDevKustomKameraEvent::_Event::OnEnd);
}

HANTU_COMPONENT(TavroDevKustomKameraEvent) {
  t.staticField("instance", &TavroDevKustomKameraEvent::instance);
  t.field("CustomKamera", &TavroDevKustomKameraEvent::CustomKamera);
  t.entry("v_AktifKamera", &TavroDevKustomKameraEvent::v_AktifKamera);
}

void TavroDevKustomKameraEvent::onCreate() { instance = this; }

void TavroDevKustomKameraEvent::v_AktifKamera(std::string Key, float waktu) {
  // The loop does not stop at a match. With duplicate keys each later match cancels the sequence
  // of the one before, so only the last can reach its end hook.
  for (size_t i = 0; i < CustomKamera.size(); ++i) {
    if (CustomKamera[i].KeyName != Key) continue;
    stopAllSequences();
    startSequence(run(i, waktu));
  }
}

// Takes an index because a reference into the vector could dangle if the table is resized during
// the wait.
Sequence TavroDevKustomKameraEvent::run(size_t index, float waktu) {
  CustomKamera[index].OnActive.invoke();
  co_await wait(waktu);
  // The table is designer data and may have been rewritten meanwhile.
  if (index < CustomKamera.size()) CustomKamera[index].OnEnd.invoke();
}

}  // namespace game
