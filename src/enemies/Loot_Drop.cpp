#include "enemies/Loot_Drop.h"

#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"

namespace game {

HANTU_COMPONENT(Loot_Drop) {
  t.field("_prefabsList", &Loot_Drop::_prefabsList);
  t.field("_GachaRate", &Loot_Drop::_GachaRate);
  t.field("data", &Loot_Drop::data);
  t.field("gg", &Loot_Drop::gg);
  t.field("PosNow", &Loot_Drop::PosNow);
  t.entry("SpawnRandom", &Loot_Drop::SpawnRandom);
  t.entry("SpawnDrop", &Loot_Drop::SpawnDrop);
}

void Loot_Drop::update() { PosNow = transform().position(); }

void Loot_Drop::SpawnRandom() {
  Random& random = Random::global();
  auto count = drawWeighted(_GachaRate, random);
  if (!count) {
    reportDesignerError("_GachaRate", "has no count to draw (no entries, or no weight above 0); nothing drops");
    return;
  }
  data = _GachaRate[*count].item;
  for (int i = 0; i < data; ++i) {
    auto item = drawWeighted(_prefabsList, random);
    if (!item) {
      reportDesignerError("_prefabsList", "has no item to draw (no entries, or no weight above 0); nothing drops");
      return;
    }
    gg = _prefabsList[*item].item;
    SpawnDrop(gg, 0, 0);
  }
}

void Loot_Drop::SpawnDrop(Ref<SceneObject> item, float, float) {
  // An entry without a template drops nothing: a list may hold a chance of "no item".
  if (!item) return;
  Random& random = Random::global();
  SceneObject& clone = world().clone(*item, transform().position(), Quat{});
  // A slight tilt: each angle within a degree.
  clone.transform().setEulerAngles(random.insideUnitSphere());
  if (auto* body = clone.getComponent<Rigidbody>()) {
    // Drawn one by one: the order of the three draws is part of a seeded run.
    const float x = random.range(0.0f, 2.0f);
    const float y = random.range(3.0f, 8.0f);
    const float z = random.range(0.0f, 2.0f);
    body->addForce({x, y, z}, ForceMode::Impulse);
  }
  world().destroy(clone, kLifetime);
}

}  // namespace game
