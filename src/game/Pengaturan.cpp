/*
 * Keeps music volume, effects volume and camera sensitivity as whole percentages in the saved
 * progress and applies them. The store is the single source of truth: setters clamp and write,
 * then applyAll() reads everything back and passes it to the sound groups, the player's camera and
 * the labels. start() puts the stored values on the sliders and applies them once, and
 * UbahPengaturan() carries the slider positions the other way.
 */
#include "game/Pengaturan.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/TavroDevKontrol3D.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/store/Progress.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace game {

HANTU_COMPONENT(Pengaturan) {
  t.field("SliderMusik", &Pengaturan::SliderMusik);
  t.field("SliderEfek", &Pengaturan::SliderEfek);
  t.field("SliderSensitivitas", &Pengaturan::SliderSensitivitas);
  t.field("TeksMusik", &Pengaturan::TeksMusik);
  t.field("TeksEfek", &Pengaturan::TeksEfek);
  t.field("TeksSensitivitas", &Pengaturan::TeksSensitivitas);
  t.entry("UbahPengaturan", &Pengaturan::UbahPengaturan);
  t.entry("SetMusik", &Pengaturan::SetMusik);
  t.entry("SetEfek", &Pengaturan::SetEfek);
  t.entry("SetSensitivitas", &Pengaturan::SetSensitivitas);
}

namespace {

// The clamp covers stored values as well as the fallback, so a saved volume of 150 reads as 100.
// Reading never changes what is stored.
int stored(const char* key, int fallback, int lo, int hi) {
  return std::clamp(Progress::hasKey(key) ? Progress::getInt(key) : fallback, lo, hi);
}

// A missing key is written whatever getInt() returns for it, so choosing the default value is
// stored too.
void write(const char* key, int value) {
  // The sliders call on every change; an unchanged value is not written again.
  if (!Progress::hasKey(key) || Progress::getInt(key) != value) Progress::setInt(key, value);
}

// Rounds instead of cutting off, so 49.6 becomes 50. Without a slider it returns the fallback.
int percentOf(const Ref<Slider>& slider, int fallback) {
  Slider* s = slider.get();
  return s ? static_cast<int>(std::lround(s->value())) : fallback;
}

}  // namespace

int Pengaturan::musik() { return stored("vol_musik", kMusikDefault, 0, 100); }
int Pengaturan::efek() { return stored("vol_efek", kEfekDefault, 0, 100); }
int Pengaturan::sensitivitas() {
  return stored("sensitivitas", kSensitivitasDefault, kSensitivitasMin, kSensitivitasMax);
}

void Pengaturan::start() {
  // Without notifying: the sliders show the stored values, nothing is written back.
  if (Slider* s = SliderMusik.get()) s->setValueWithoutNotify(static_cast<float>(musik()));
  if (Slider* s = SliderEfek.get()) s->setValueWithoutNotify(static_cast<float>(efek()));
  if (Slider* s = SliderSensitivitas.get()) s->setValueWithoutNotify(static_cast<float>(sensitivitas()));
  applyAll();
}

// One handler serves all three sliders. The current setting is the fallback for each, so a panel
// without one of the sliders keeps that setting as it is.
void Pengaturan::UbahPengaturan() {
  SetMusik(percentOf(SliderMusik, musik()));
  SetEfek(percentOf(SliderEfek, efek()));
  SetSensitivitas(percentOf(SliderSensitivitas, sensitivitas()));
}

void Pengaturan::SetMusik(int percent) {
  write("vol_musik", std::clamp(percent, 0, 100));
  applyAll();
}

void Pengaturan::SetEfek(int percent) {
  write("vol_efek", std::clamp(percent, 0, 100));
  applyAll();
}

void Pengaturan::SetSensitivitas(int percent) {
  write("sensitivitas", std::clamp(percent, kSensitivitasMin, kSensitivitasMax));
  applyAll();
}

// Applies all three settings whichever one changed. It takes no arguments because it reads the
// store, so a setter must write before calling it.
void Pengaturan::applyAll() {
  AudioSource::setGroupVolume(SoundGroup::Music, static_cast<float>(musik()) / 100.0f);
  AudioSource::setGroupVolume(SoundGroup::Effects, static_cast<float>(efek()) / 100.0f);
  applyCamera();
  showLabels();
}

// Scales from the speeds captured the first time a player is found, never from the live ones,
// which already contain a factor. A speed of 4 becomes 2 at 50 % and 4 again at 100 %; scaling the
// live value would leave it at 2. Without a player nothing is captured, and a later call can still
// do it.
void Pengaturan::applyCamera() {
  TavroDevKontrol3D* player = TavroDevKontrol3D::instance.get();
  if (!player) return;
  // The scene's own speeds are the 100 % the player's setting scales.
  if (!cameraCaptured_) {
    cameraSpeed_ = player->CameraSpeed;
    cameraSpeedFps_ = player->CameraSpeedFPS;
    cameraCaptured_ = true;
  }
  const float factor = static_cast<float>(sensitivitas()) / 100.0f;
  player->CameraSpeed = cameraSpeed_ * factor;
  player->CameraSpeedFPS = cameraSpeedFps_ * factor;
}

void Pengaturan::showLabels() {
  if (Text* t = TeksMusik.get()) t->setText(std::to_string(musik()) + "%");
  if (Text* t = TeksEfek.get()) t->setText(std::to_string(efek()) + "%");
  if (Text* t = TeksSensitivitas.get()) t->setText(std::to_string(sensitivitas()) + "%");
}

}  // namespace game
