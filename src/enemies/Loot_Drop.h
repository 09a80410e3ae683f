#pragma once
// Loot thrown out of whatever breaks: a count drawn by weight, then each item drawn by weight
// on its own, tossed up and away from the dropper, gone after 20 s whether picked up or not.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/DesignerRecords.h"

namespace game {

using namespace hantu;

class Loot_Drop : public Component {
 public:
  static constexpr float kLifetime = 20;

  std::vector<WeightedItem<Ref<SceneObject>>> _prefabsList;
  std::vector<WeightedItem<int>> _GachaRate;
  int data = 0;
  Ref<SceneObject> gg;
  Vec3 PosNow;

  void update() override;

  void SpawnRandom();
  // The point is not used: the clone always starts at the dropper.
  void SpawnDrop(Ref<SceneObject> item, float x, float y);
};

}  // namespace game
