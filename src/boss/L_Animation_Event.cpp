/*
 * Raises the start hook of every entry that matches a name, in table order, and leaves a timed
 * sequence behind for those that also want an end hook.
 */
#include "boss/L_Animation_Event.h"

#include "platform/core/Registry.h"

namespace game {

HANTU_RECORD(CustomEventAnimasi) {
  t.field("NamaFungsi", &CustomEventAnimasi::NamaFungsi);
  t.field("Eventnya", &CustomEventAnimasi::Eventnya);
  t.field("IsAutoEndEvent", &CustomEventAnimasi::IsAutoEndEvent);
  t.field("TimerAktif", &CustomEventAnimasi::TimerAktif);
  t.field("EventEnd", &CustomEventAnimasi::EventEnd);
}

HANTU_COMPONENT(L_Animation_Event) {
  t.field("_Animasi", &L_Animation_Event::_Animasi);
  t.entry("_PlayAnimasi", &L_Animation_Event::_PlayAnimasi);
}

void L_Animation_Event::_PlayAnimasi(std::string nama) {
  for (size_t i = 0; i < _Animasi.size(); ++i) {
    // The name is a copy, so a hook that rewrites the table cannot alter it mid-walk.
    if (_Animasi[i].NamaFungsi != nama) continue;
    _Animasi[i].Eventnya.invoke();
    // The hook may have changed the table.
    if (i < _Animasi.size() && _Animasi[i].IsAutoEndEvent) startSequence(endAfter(i, _Animasi[i].TimerAktif));
  }
}

// Holds an index, not a reference, because the table may change during the wait.
Sequence L_Animation_Event::endAfter(size_t index, float seconds) {
  co_await wait(seconds);
  if (index < _Animasi.size()) _Animasi[index].EventEnd.invoke();
}

}  // namespace game
