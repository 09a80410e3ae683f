#include "enemies/SIstemInfoDarah.h"

#include <cmath>

#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/math/Format.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

HANTU_COMPONENT(SIstemInfoDarah) {
  t.field("TeksNama", &SIstemInfoDarah::TeksNama);
  t.field("TeksDarah", &SIstemInfoDarah::TeksDarah);
  t.field("GambarDarah", &SIstemInfoDarah::GambarDarah);
  t.field("DarahSaatIni", &SIstemInfoDarah::DarahSaatIni);
  t.field("DarahMax", &SIstemInfoDarah::DarahMax);
  t.field("TimerSaatIni", &SIstemInfoDarah::TimerSaatIni);
  t.entry("UpdateText", &SIstemInfoDarah::UpdateText);
}

void SIstemInfoDarah::onEnable() { TimerSaatIni = kDisplaySeconds; }

void SIstemInfoDarah::update() {
  // Hides on the first frame that begins below zero, so about 5 s after the last reset.
  if (TimerSaatIni >= 0) {
    TimerSaatIni -= time().deltaTime;
    return;
  }
  TimerSaatIni = kDisplaySeconds;
  object().setActive(false);
}

void SIstemInfoDarah::UpdateText(const std::string& nama, float darah, float MaxDarah) {
  DarahSaatIni = darah;
  DarahMax = MaxDarah;
  if (present(GambarDarah, "GambarDarah")) {
    // A maximum of 0 would give no fraction at all; the bar then reads empty.
    float fraction = darah / MaxDarah;
    GambarDarah->setFillAmount(std::isfinite(fraction) ? fraction : 0.0f);
  }
  if (present(TeksNama, "TeksNama")) TeksNama->setText(nama);
  if (present(TeksDarah, "TeksDarah")) TeksDarah->setText(formatReal(DarahSaatIni) + " / " + formatReal(DarahMax));
}

}  // namespace game
