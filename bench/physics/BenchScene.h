#pragma once
// A crowd of capsule characters on a ground slab with scattered trigger volumes.
#include <cmath>
#include <vector>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"

namespace hantu::bench {

inline float gridSpacing() { return 2.0f; }
inline int gridSide(int bodies) { return int(std::ceil(std::sqrt(float(bodies)))); }

struct Crowd {
  std::vector<Rigidbody*> bodies;
};

// `bodies` capsules standing on a grid; `triggers` static trigger boxes among them.
inline Crowd buildCrowd(World& world, int bodies, int triggers) {
  Crowd crowd;
  const int side = gridSide(bodies);
  const float half = side * gridSpacing() * 0.5f;
  SceneObject& ground = world.createObject("Ground");
  ground.transform().setPosition({0, -0.5f, 0});
  ground.addComponent<BoxCollider>().setSize({half * 2 + 10, 1, half * 2 + 10});
  for (int i = 0; i < bodies; ++i) {
    SceneObject& o = world.createObject("Kid");
    o.transform().setPosition({(i % side) * gridSpacing() - half, 1.0f, (i / side) * gridSpacing() - half});
    auto& capsule = o.addComponent<CapsuleCollider>();
    capsule.radius = 0.3f;
    capsule.height = 1.8f;
    capsule.refresh();
    auto& rb = o.addComponent<Rigidbody>();
    rb.freezeRotationX = rb.freezeRotationZ = true;
    crowd.bodies.push_back(&rb);
  }
  for (int i = 0; i < triggers; ++i) {
    SceneObject& o = world.createObject("Zone");
    // Spread over the grid with a stride that does not line up with it.
    int cell = (i * 37) % std::max(1, bodies);
    o.transform().setPosition({(cell % side) * gridSpacing() - half + 0.5f, 1, (cell / side) * gridSpacing() - half});
    auto& box = o.addComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = {1.5f, 2, 1.5f};
    box.refresh();
  }
  return crowd;
}

}  // namespace hantu::bench
