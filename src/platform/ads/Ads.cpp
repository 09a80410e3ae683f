/*
 * Passes advertisement requests to the current backend and brings a rewarded video's result back
 * to the component that asked. showRewardedVideo queues a Pending entry in the asking world's
 * AdsSystem, whose afterUpdate polls the backend by id on later frames and then runs the callback.
 * The generation ties each entry to the backend in place when it was queued.
 */
#include "platform/ads/Ads.h"

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"
#include "platform/core/World.h"

namespace hantu {

Ads& Ads::instance() {
  static Ads ads;
  return ads;
}

namespace {
const bool resetRegistered = registerProcessReset("ads", [] { Ads::instance().reset(); });
}  // namespace

Ads::Ads() : service_(std::make_unique<ScriptedAds>()) {}

void Ads::initialise() {
  ++initialiseCalls_;
  if (initialised_) {
    Log::warning("ads: the service was initialised already; the call is ignored");
    return;
  }
  initialised_ = true;
  service_->initialise();
}

// A null service leaves the current one in place. A replacement is initialised here if
// initialise() has already run, since a later call would be ignored.
void Ads::setService(std::unique_ptr<AdsService> service) {
  if (!service) return;
  service_ = std::move(service);
  ++generation_;
  if (initialised_) service_->initialise();
}

void Ads::reset() {
  service_ = std::make_unique<ScriptedAds>();
  // Raised rather than set back to 1, so entries queued before the reset cannot match the new
  // backend.
  ++generation_;
  initialised_ = false;
  initialiseCalls_ = 0;
  interstitials_ = 0;
  rewardedVideos_ = 0;
  warnedUninitialised_ = false;
}

void Ads::showInterstitial(World& world) {
  if (!initialised_) {
    if (!warnedUninitialised_) Log::warning("ads: an advertisement was asked for before the service was initialised");
    warnedUninitialised_ = true;
    return;
  }
  ++interstitials_;
  service_->showInterstitial(world);
}

bool Ads::isRewardedVideoAvailable() const { return initialised_ && service_->rewardedVideoAvailable(); }

// Even when the outcome is known at once it is queued, so the callback does not run inside this
// call.
void Ads::showRewardedVideo(Component& owner, std::function<void(bool)> done) {
  World& world = owner.world();
  AdsSystem* system = world.subsystem<AdsSystem>();
  if (!system) system = &world.addSubsystem(std::make_unique<AdsSystem>(world));
  AdsSystem::Pending p{nextId_++, generation_, Ref<Component>(&owner), std::move(done), world.time().frameCount, {}};
  if (!initialised_) {
    if (!warnedUninitialised_) Log::warning("ads: an advertisement was asked for before the service was initialised");
    warnedUninitialised_ = true;
    p.outcome = false;
  } else if (!service_->rewardedVideoAvailable()) {
    p.outcome = false;
  } else {
    ++rewardedVideos_;
    service_->startRewardedVideo(world, p.id);
  }
  system->add(std::move(p));
}

AdsSystem::~AdsSystem() { Ads::instance().service().worldEnded(world_); }

void AdsSystem::afterUpdate(World& world) {
  Ads& ads = Ads::instance();
  const uint64_t frame = world.time().frameCount;
  std::vector<Pending> ready;
  std::erase_if(pending_, [&](Pending& p) {
    if (!p.owner) {
      // An id means something just to the backend of its own generation, so a replaced one's id is
      // not passed on.
      if (p.generation == ads.generation()) ads.service().forget(p.id);
      return true;
    }
    // A video asked for in frame 10 is first looked at in frame 11.
    if (frame <= p.askedFrame) return false;
    if (!p.outcome) {
      p.outcome = p.generation == ads.generation() ? ads.service().rewardedVideoOutcome(world, p.id)
                                                   : std::optional<bool>(false);
      if (!p.outcome) return false;
    }
    ready.push_back(std::move(p));
    return true;
  });
  // Taken off the list first: a report may ask for the next video.
  for (Pending& p : ready) {
    // Read again because an earlier report in this loop may have removed this owner.
    Component* owner = p.owner.get();
    if (!owner || !p.done) continue;
    const bool watched = *p.outcome;
    World::runHook(*owner, "rewarded video report", [&] { p.done(watched); });
  }
}

}  // namespace hantu
