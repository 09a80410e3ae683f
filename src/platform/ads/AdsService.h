#pragma once
// What shows advertisements. The game talks to `Ads` (Ads.h); a backend decides what a video
// is: a script for headless runs and tests, or a full-screen placeholder in the window.
#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace hantu {

class World;

class AdsService {
 public:
  virtual ~AdsService() = default;
  virtual const char* name() const = 0;
  virtual void initialise() {}
  virtual bool rewardedVideoAvailable() const = 0;
  virtual void showInterstitial(World& world) = 0;
  // Starts rewarded video `id` in `world`; its outcome is asked for once a frame from the
  // next frame on, until there is one (true: watched to the end).
  virtual void startRewardedVideo(World& world, uint64_t id) = 0;
  virtual std::optional<bool> rewardedVideoOutcome(World& world, uint64_t id) = 0;
  // Nobody waits for video `id` any more (its component is gone).
  virtual void forget(uint64_t id) { (void)id; }
  // `world` is being destroyed: drop what belongs to it without touching it.
  virtual void worldEnded(World& world) { (void)world; }
};

// The headless backend, set from a runner scenario's "ads" block:
//   "ads": { "rewardedAvailable": true, "watchToEnd": false, "delayFrames": 3 }
struct AdsScript {
  bool rewardedAvailable = true;
  bool watchToEnd = true;
  int delayFrames = 1;  // frames from the request to the report; at least 1

  // Fails with std::invalid_argument naming the key.
  static AdsScript fromJson(const nlohmann::json& json);
};

class ScriptedAds final : public AdsService {
 public:
  explicit ScriptedAds(AdsScript script = {}) : script_(script) {}
  const char* name() const override { return "scripted"; }
  bool rewardedVideoAvailable() const override { return script_.rewardedAvailable; }
  void showInterstitial(World&) override {}
  void startRewardedVideo(World& world, uint64_t id) override;
  std::optional<bool> rewardedVideoOutcome(World& world, uint64_t id) override;
  void forget(uint64_t id) override { due_.erase(id); }
  void worldEnded(World& world) override;

  const AdsScript& script() const { return script_; }

 private:
  struct Due {
    World* world;
    uint64_t frame;
  };
  AdsScript script_;
  std::map<uint64_t, Due> due_;
};

}  // namespace hantu
