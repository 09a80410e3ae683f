#pragma once
// The windowed backend: an advertisement is a full-screen panel drawn over everything, with a
// countdown and a skip button. A rewarded video counts as watched when the countdown ends and
// as not watched when skipped; an interstitial simply closes. The countdown runs in real time,
// so a paused game (time scale 0) still gets its advertisement to the end.
#include <map>
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ads/AdsService.h"

namespace hantu {

class Text;

// The panel's root; it owns the countdown.
class AdPlaceholderPanel final : public Component {
 public:
  float secondsLeft = 5;
  bool rewarded = true;
  Ref<Text> countdown;

  // Set once: watched to the end (true) or skipped (false).
  const std::optional<bool>& outcome() const { return outcome_; }
  void skip();
  void update() override;

 private:
  void end(bool watched);
  std::optional<bool> outcome_;
};

class PlaceholderAds final : public AdsService {
 public:
  explicit PlaceholderAds(float videoSeconds = 5, float interstitialSeconds = 3)
      : videoSeconds_(videoSeconds), interstitialSeconds_(interstitialSeconds) {}
  const char* name() const override { return "placeholder"; }
  bool rewardedVideoAvailable() const override { return true; }
  void showInterstitial(World& world) override;
  void startRewardedVideo(World& world, uint64_t id) override;
  std::optional<bool> rewardedVideoOutcome(World& world, uint64_t id) override;
  void forget(uint64_t id) override;
  void worldEnded(World& world) override;

  // The panel showing video `id`, if any.
  AdPlaceholderPanel* panel(uint64_t id) const;

 private:
  struct Showing {
    World* world;
    Ref<AdPlaceholderPanel> panel;
  };
  AdPlaceholderPanel& open(World& world, bool rewarded, float seconds);

  float videoSeconds_;
  float interstitialSeconds_;
  std::map<uint64_t, Showing> showing_;
};

}  // namespace hantu
