/*
 * Plays rewarded videos from a script by counting frames. Starting one notes the frame it falls
 * due; polling gives no value until then, and after that the scripted answer once, which also
 * drops the entry. Entries are keyed by video id alone, so ids have to differ between worlds.
 */
#include "platform/ads/AdsService.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/core/World.h"

namespace hantu {

AdsScript AdsScript::fromJson(const nlohmann::json& j) {
  if (!j.is_object()) throw std::invalid_argument("\"ads\" is an object");
  AdsScript s;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const nlohmann::json& v = it.value();
    if (key == "rewardedAvailable" || key == "watchToEnd") {
      if (!v.is_boolean()) throw std::invalid_argument("\"ads\"." + key + " is true or false");
      (key == "watchToEnd" ? s.watchToEnd : s.rewardedAvailable) = v.get<bool>();
    } else if (key == "delayFrames") {
      if (!v.is_number_integer() || v.get<long long>() < 1 || v.get<long long>() > 100000)
        throw std::invalid_argument("\"ads\".delayFrames is a whole number of frames, 1 or more");
      s.delayFrames = v.get<int>();
    } else {
      throw std::invalid_argument("\"ads\" has no key \"" + key + "\" (rewardedAvailable, watchToEnd, delayFrames)");
    }
  }
  return s;
}

void ScriptedAds::startRewardedVideo(World& world, uint64_t id) {
  // A start in frame 10 with delayFrames 3 falls due in frame 13.
  due_[id] = {&world, world.time().frameCount + static_cast<uint64_t>(std::max(1, script_.delayFrames))};
}

std::optional<bool> ScriptedAds::rewardedVideoOutcome(World& world, uint64_t id) {
  auto it = due_.find(id);
  // An unknown id, or one already reported, counts as not watched instead of pending, so a caller
  // that polls until there is a value does stop.
  if (it == due_.end()) return false;
  if (world.time().frameCount < it->second.frame) return std::nullopt;
  due_.erase(it);
  return script_.watchToEnd;
}

void ScriptedAds::worldEnded(World& world) {
  std::erase_if(due_, [&](const auto& entry) { return entry.second.world == &world; });
}

}  // namespace hantu
