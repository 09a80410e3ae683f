#pragma once
// The upgrade tables: for each track (0 health, 1 run speed, 2 score, 3 coins) a title, an
// icon, the value at every level and the price of reaching every level. Level 0 is the level
// with nothing bought; a track with n values tops out at level n - 1.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Component.h"

namespace hantu {
class Texture;
}

namespace shop {

using namespace hantu;

class DataUprageChar : public Asset {
 public:
  struct DataUpgrade {
    std::string NamaUpgrade;
    std::shared_ptr<Texture> GambarIcon;
    std::vector<float> Value;
    std::vector<float> Harga;  // entry l: the price of level l (entry 0 is never read)
  };

  std::vector<DataUpgrade> Upgrade;
};

// The level keys of the saved progress, in track order.
inline constexpr const char* kUpgradeKeys[4] = {"data_darah", "data_lari", "data_score", "data_koin"};

// The stored level of `track`; a level below 0 (levels never go down, so only a damaged store
// holds one) reads as 0, with one log line.
int storedLevel(const Component& owner, int track);

}  // namespace shop
