/*
 * Holds the name and health figures a target shows on its floating bar, and draws random clips
 * from a sound list. SetData stores the figures and passes through CheckData, which activates the
 * bar before updating its text. The name shown is whatever SaveNama holds, so RandomNama has to
 * run first for a drawn one.
 */
#include "enemies/NamaObject.h"

#include "enemies/SIstemInfoDarah.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"

namespace game {

HANTU_RECORD(NamaObject) {
  t.field("Nama", &NamaObject::Nama);
  t.field("Darah", &NamaObject::Darah);
  t.field("MaxDarah", &NamaObject::MaxDarah);
  t.field("InfoObject", &NamaObject::InfoObject);
  t.field("SaveNama", &NamaObject::SaveNama);
}

HANTU_RECORD(NamaSuara) {
  t.field("SuaraNama", &NamaSuara::SuaraNama);
  t.field("Nama", &NamaSuara::Nama);
}

std::string NamaObject::RandomNama(const Component& owner) {
  if (Nama.empty()) {
    owner.reportDesignerError("Object.Nama", "has no names");
    return SaveNama;
  }
  SaveNama = Random::global().pick(Nama);
  return SaveNama;
}

void NamaObject::SetData(int A, int M, const Component& owner) {
  Darah = A;
  MaxDarah = M;
  CheckData(owner);
}

void NamaObject::CheckData(const Component& owner) {
  if (!owner.present(InfoObject, "Object.InfoObject")) return;
  InfoObject->object().setActive(true);
  InfoObject->UpdateText(SaveNama, static_cast<float>(Darah), static_cast<float>(MaxDarah));
}

void NamaObject::SetTimer(float time, const Component& owner) {
  if (owner.present(InfoObject, "Object.InfoObject")) InfoObject->TimerSaatIni = time;
}

// False for a missing bar as well as a hidden one. MusuhBocil::refreshBar relies on this, because
// CheckData would switch a hidden bar back on.
bool NamaObject::barShown() const { return InfoObject && InfoObject->object().activeSelf(); }

std::shared_ptr<AudioClip> NamaSuara::v_Random() const {
  if (Nama.empty()) return nullptr;
  return Random::global().pick(Nama);
}

}  // namespace game
