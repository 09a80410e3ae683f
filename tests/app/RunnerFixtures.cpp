/*
 * Gives the runner's test components their behaviour and registers their members under the names
 * that scenario paths and calls use. The probes copy what they meet (input, saved progress, an
 * ad's answer, frames) into registered fields, so a test reads the outcome through the same paths
 * it is testing. Some hub methods fail on purpose, each by another route: a missing reference, a
 * plain runtime error, or a subsystem that throws later in the frame. The hub's statics belong to
 * the process and not to a world, so they carry over between tests unless they are reset.
 */
#include "app/RunnerFixtures.h"

#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/core/Random.h"
#include "platform/input/InputSystem.h"
#include "platform/ads/Ads.h"
#include "platform/store/Progress.h"

namespace hantu::runner_test {

int RunnerHub::Counter = 0;
std::vector<int> RunnerHub::History = {1, 2};

void RunnerHub::Say(std::string text) { Log::developer("RunnerHub says " + text); }

void RunnerHub::Grant(std::string why, int n) {
  Score += n;
  Log::developer("RunnerHub grants " + std::to_string(n) + " for " + why);
}

// Throws before the object is touched, so a call without an object ends in an exception and not in
// a null access.
void RunnerHub::Show(SceneObject* o) {
  if (!o) throw MissingReference("Show needs an object");
  o->setActive(true);
}

void RunnerHub::Explode() { throw std::runtime_error("the hub exploded"); }

void RunnerHub::Warn(std::string text) { Log::warning(text); }

// This call itself does not throw the fault: it comes from the subsystem's afterUpdate, outside
// any component's method.
void RunnerHub::Break() { world().need<RunnerBrokenSystem>(); }

void RunnerBrokenSystem::afterUpdate(World&) { throw std::logic_error("the broken system failed"); }

// Positions and held states are overwritten each frame, but presses and releases add up, so a test
// that looks many frames later still sees a short tap. Without an input system the fields keep
// their last values.
void RunnerInputProbe::update() {
  auto* in = world().subsystem<InputSystem>();
  if (!in) return;
  // No override reads as (0, 0), the same as a stick at rest.
  Joystick = in->joystickOverride().value_or(Vec2{});
  Drag = in->codeDrag();
  Pointer = in->pointerViewport();
  PointerHeld = in->pointerHeld();
  PointerPresses += in->pointerPressedThisFrame();
  SpaceHeld = in->keyHeld(Key::Space);
  SpacePresses += in->keyPressedThisFrame(Key::Space);
  SpaceReleases += in->keyReleasedThisFrame(Key::Space);
}

// Both values are taken once, at creation, so a seed or saved progress must be in place before the
// scene loads to have an effect on them.
void RunnerDice::onCreate() {
  Draw = Random::global().range(0, 1000000);
  Duit = Progress::getInt("duit");
}

// Changes the saved progress only; Duit keeps the number read at creation.
void RunnerDice::Simpan(int duit) { Progress::setInt("duit", duit); }

void RunnerAdViewer::Tonton() {
  Ads& ads = Ads::instance();
  if (!ads.isInitialised()) ads.initialise();
  Available = ads.isRewardedVideoAvailable();
  // Watched stays at -1 until the callback runs, which tells "no answer yet" from a video that was
  // not watched (0).
  ads.showRewardedVideo(*this, [this](bool watched) { Watched = watched ? 1 : 0; });
}

// Counts before comparing, so LogAt = 1 logs in the first update. The default -1 is not met by a
// count that rises from 0.
void RunnerTicker::update() {
  ++Frames;
  if (Frames == LogAt) Log::developer("tick " + std::to_string(Frames));
}

}  // namespace hantu::runner_test

using namespace hantu;
using namespace hantu::runner_test;

HANTU_ENUM(RunnerMode, Diam, Lari);

HANTU_COMPONENT(RunnerLabel) {
  t.property("text", &RunnerLabel::text, &RunnerLabel::setText);
  t.readOnly("length", &RunnerLabel::length);
  t.property("first", &RunnerLabel::first, &RunnerLabel::setFirst);
}

// Registered as a record and not as a component, so its fields are reached through the list that
// holds it, and "count:RunnerSlot" is refused.
HANTU_RECORD(RunnerSlot) {
  t.field("Nama", &RunnerSlot::Nama);
  t.field("Jumlah", &RunnerSlot::Jumlah);
  t.field("Teks", &RunnerSlot::Teks);
  t.field("Ikon", &RunnerSlot::Ikon);
}

HANTU_COMPONENT(RunnerBase) {
  t.field("BaseValue", &RunnerBase::BaseValue);
  t.field("Pings", &RunnerBase::Pings);
  t.entry("Ping", &RunnerBase::Ping);
}

// The base link lets a path ask for RunnerBase and find this component, with BaseValue and Extra
// both in reach.
HANTU_COMPONENT(RunnerDerived) {
  t.base<RunnerBase>();
  t.field("Extra", &RunnerDerived::Extra);
}

HANTU_COMPONENT(RunnerHub) {
  t.field("Score", &RunnerHub::Score);
  t.field("Speed", &RunnerHub::Speed);
  t.field("Ready", &RunnerHub::Ready);
  t.field("Title", &RunnerHub::Title);
  t.field("Offset", &RunnerHub::Offset);
  t.field("Tint", &RunnerHub::Tint);
  t.field("Mode", &RunnerHub::Mode);
  t.field("Slots", &RunnerHub::Slots);
  t.field("Levels", &RunnerHub::Levels);
  t.field("Others", &RunnerHub::Others);
  t.field("Panel", &RunnerHub::Panel);
  t.field("Teks", &RunnerHub::Teks);
  t.field("Basis", &RunnerHub::Basis);
  t.field("Anchor", &RunnerHub::Anchor);
  t.field("OnDone", &RunnerHub::OnDone);
  t.staticField("Counter", &RunnerHub::Counter);
  t.staticField("History", &RunnerHub::History);
  t.entry("AddScore", &RunnerHub::AddScore);
  t.entry("AddSpeed", &RunnerHub::AddSpeed);
  t.entry("SetReady", &RunnerHub::SetReady);
  t.entry("Say", &RunnerHub::Say);
  t.entry("Show", &RunnerHub::Show);
  t.entry("Reset", &RunnerHub::Reset);
  t.entry("Grant", &RunnerHub::Grant);
  t.entry("Explode", &RunnerHub::Explode);
  t.entry("Finish", &RunnerHub::Finish);
  t.entry("Warn", &RunnerHub::Warn);
  t.entry("Break", &RunnerHub::Break);
}

HANTU_COMPONENT(RunnerDice) {
  t.field("Draw", &RunnerDice::Draw);
  t.field("Duit", &RunnerDice::Duit);
  t.entry("Simpan", &RunnerDice::Simpan);
}

HANTU_COMPONENT(RunnerAdViewer) {
  t.field("Available", &RunnerAdViewer::Available);
  t.field("Watched", &RunnerAdViewer::Watched);
  t.entry("Tonton", &RunnerAdViewer::Tonton);
}

HANTU_COMPONENT(RunnerInputProbe) {
  t.field("Joystick", &RunnerInputProbe::Joystick);
  t.field("Drag", &RunnerInputProbe::Drag);
  t.field("Pointer", &RunnerInputProbe::Pointer);
  t.field("PointerHeld", &RunnerInputProbe::PointerHeld);
  t.field("PointerPresses", &RunnerInputProbe::PointerPresses);
  t.field("SpaceHeld", &RunnerInputProbe::SpaceHeld);
  t.field("SpacePresses", &RunnerInputProbe::SpacePresses);
  t.field("SpaceReleases", &RunnerInputProbe::SpaceReleases);
}

HANTU_COMPONENT(RunnerTicker) {
  t.field("Frames", &RunnerTicker::Frames);
  t.field("Started", &RunnerTicker::Started);
  t.field("LogAt", &RunnerTicker::LogAt);
}
