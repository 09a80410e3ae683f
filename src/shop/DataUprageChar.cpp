/*
 * Registers the upgrade tables as a data asset and reads a track's saved level.
 */
#include "shop/DataUprageChar.h"

#include "platform/core/Log.h"
#include "platform/data/DataAsset.h"
#include "platform/store/Progress.h"
#include "platform/ui/Texture.h"

namespace shop {

HANTU_RECORD_NAMED(DataUprageChar::DataUpgrade, DataUprageCharDataUpgrade, "DataUprageChar.DataUpgrade") {
  t.field("NamaUpgrade", &DataUprageChar::DataUpgrade::NamaUpgrade);
  t.field("GambarIcon", &DataUprageChar::DataUpgrade::GambarIcon);
  t.field("Value", &DataUprageChar::DataUpgrade::Value);
  t.field("Harga", &DataUprageChar::DataUpgrade::Harga);
}

HANTU_DATA_ASSET(DataUprageChar) { t.field("Upgrade", &DataUprageChar::Upgrade); }

// The track must be 0 to 3, since it indexes the keys unchecked. Only the lower end is corrected:
// -2 comes back as 0, but 9 stays 9, so callers must compare it with their table's length.
int storedLevel(const Component& owner, int track) {
  int level = Progress::getInt(kUpgradeKeys[track]);
  if (level >= 0) return level;
  Log::developer(owner.describe() + ": the stored \"" + kUpgradeKeys[track] + "\" is " + std::to_string(level) +
                 ", below the first level; it reads as 0");
  return 0;
}

}  // namespace shop
