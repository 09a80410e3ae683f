/*
 * Turns tagged trigger contacts into lost hits until the object breaks. onTriggerEnter lowers
 * Darah and calls CheckDarah, which either plays the hit feedback or hands over to breakApart for
 * the final sound, hook and removal. Once broken_ is set, both entry points do nothing more.
 */
#include "enemies/ObjectBisaDiSerang.h"

#include "game/KumpulanSuara.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace game {

HANTU_COMPONENT(ObjectBisaDiSerang) {
  t.field("Darah", &ObjectBisaDiSerang::Darah);
  t.field("AdaParent", &ObjectBisaDiSerang::AdaParent);
  t.field("OnHit", &ObjectBisaDiSerang::OnHit);
  t.field("OnMeledak", &ObjectBisaDiSerang::OnMeledak);
  t.field("SuaraHit", &ObjectBisaDiSerang::SuaraHit);
  t.field("SuaraMeledak", &ObjectBisaDiSerang::SuaraMeledak);
  t.field("KenaDamage", &ObjectBisaDiSerang::KenaDamage);
  t.field("Object", &ObjectBisaDiSerang::Object);
  t.field("SaveMax", &ObjectBisaDiSerang::SaveMax);
  t.entry("CheckDarah", &ObjectBisaDiSerang::CheckDarah);
  t.entry("SuaraHitObject", &ObjectBisaDiSerang::SuaraHitObject);
  t.entry("SuaraMati", &ObjectBisaDiSerang::SuaraMati);
  t.entry("HittedObject", &ObjectBisaDiSerang::HittedObject);
}

void ObjectBisaDiSerang::start() {
  // Darah as set in the scene becomes the bar's maximum, replacing any value SaveMax had.
  SaveMax = Darah;
  if (!Object.empty()) Object[0].RandomNama(*this);
}

void ObjectBisaDiSerang::onTriggerEnter(Collider& other) {
  // Every listed entry that matches is a hit of its own: a tag listed twice hits twice.
  for (const std::string& tag : KenaDamage) {
    // Tested on each pass because the previous match may have broken the object. With Darah at 1
    // and a tag listed twice, the first match breaks it and the second is not counted.
    if (broken_) return;
    if (tag != other.object().tag()) continue;
    Darah -= 1;
    CheckDarah();
  }
}

// Takes nothing off Darah itself: a direct call with hits left just repeats the hit sound and
// OnHit.
void ObjectBisaDiSerang::CheckDarah() {
  if (broken_) return;
  if (Darah > 0) {
    SuaraHitObject();
    OnHit.invoke();
    return;
  }
  breakApart();
}

void ObjectBisaDiSerang::breakApart() {
  // Set before the hook runs, so an OnMeledak action that calls CheckDarah again returns at once.
  broken_ = true;
  SuaraMati();
  OnMeledak.invoke();
  if (!AdaParent) {
    world().destroy(object());
    return;
  }
  if (Transform* parent = transform().parent()) {
    world().destroy(parent->object());
  } else {
    reportDesignerError("AdaParent", "is set but the object has no parent; the object itself is removed");
    world().destroy(object());
  }
}

void ObjectBisaDiSerang::SuaraHitObject() {
  if (SuaraHit.empty()) return;
  KumpulanSuara::playOnce(Random::global().pick(SuaraHit));
}

void ObjectBisaDiSerang::SuaraMati() { KumpulanSuara::playOnce(SuaraMeledak); }

void ObjectBisaDiSerang::HittedObject() {
  if (Object.empty()) return;
  NamaObject& bar = Object[0];
  bar.Darah = Darah;
  bar.MaxDarah = SaveMax;
  bar.CheckData(*this);
}

}  // namespace game
