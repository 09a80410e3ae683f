#pragma once
// The advertising service the game uses, one per process (it outlives scenes, as the ad
// starter does):
//
//   Ads::instance().initialise();                       // once; later calls are ignored
//   Ads::instance().showInterstitial(world());
//   if (Ads::instance().isRewardedVideoAvailable()) ...
//   Ads::instance().showRewardedVideo(*this, [this](bool watched) { ... });
//
// A rewarded video reports exactly once, on a later frame, on the frame loop of the asking
// component's world (after the per-frame hooks); if that component is gone by then the report
// is dropped. Before initialise() no video is available and one asked for reports false.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Subsystem.h"
#include "platform/core/SubsystemOrder.h"
#include "platform/ads/AdsService.h"

namespace hantu {

class Component;
class World;

class Ads {
 public:
  static Ads& instance();

  void initialise();
  bool isInitialised() const { return initialised_; }
  // Every call, the ignored ones included (the starter must call it once per process).
  int initialiseCalls() const { return initialiseCalls_; }

  void showInterstitial(World& world);
  bool isRewardedVideoAvailable() const;
  void showRewardedVideo(Component& owner, std::function<void(bool watchedToEnd)> done);

  // The backend; the scripted one with its defaults (available, watched) until set.
  void setService(std::unique_ptr<AdsService> service);
  AdsService& service() { return *service_; }
  // Back to a fresh process: the default backend, not initialised, nothing counted.
  void reset();

  int interstitialsShown() const { return interstitials_; }
  int rewardedVideosShown() const { return rewardedVideos_; }

  // The service's generation: a report meant for a replaced backend is a failure.
  uint64_t generation() const { return generation_; }

 private:
  Ads();
  std::unique_ptr<AdsService> service_;
  bool initialised_ = false;
  int initialiseCalls_ = 0;
  int interstitials_ = 0;
  int rewardedVideos_ = 0;
  uint64_t nextId_ = 1;
  uint64_t generation_ = 1;
  bool warnedUninitialised_ = false;
};

// A world's waiting rewarded videos; Ads adds it to the asking component's world.
class AdsSystem final : public Subsystem {
 public:
  explicit AdsSystem(World& world) : world_(world) {}
  ~AdsSystem() override;

  struct Pending {
    uint64_t id;
    uint64_t generation;
    Ref<Component> owner;
    std::function<void(bool)> done;
    uint64_t askedFrame;
    std::optional<bool> outcome;  // known from the start (unavailable, not initialised)
  };
  void add(Pending pending) { pending_.push_back(std::move(pending)); }
  size_t waiting() const { return pending_.size(); }

  int order() const override { return subsystem_order::kAds; }
  void afterUpdate(World& world) override;

 private:
  World& world_;
  std::vector<Pending> pending_;
};

}  // namespace hantu
