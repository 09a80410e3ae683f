/*
 * Start replaces the authored speed with a drawn one if random is set; fixedUpdate turns the
 * object about the axis arah names. Another value of arah leaves it still.
 */
#include "presentation/r_rotation.h"

#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"

namespace game {

HANTU_COMPONENT(r_rotation) {
  t.field("nilai", &r_rotation::nilai);
  t.field("arah", &r_rotation::arah);
  t.field("random", &r_rotation::random);
  t.field("rand", &r_rotation::rand);
}

void r_rotation::start() {
  if (!random) return;
  rand = Random::global().range(0, 2);
  nilai = static_cast<float>(Random::global().range(300, 700));
}

void r_rotation::fixedUpdate() {
  const float step = time().deltaTime * nilai;
  if (arah == "x") {
    transform().rotate({step, 0, 0});
  } else if (arah == "y") {
    transform().rotate({0, step, 0});
  } else if (arah == "z") {
    // rand counts about z alone: with random set, 1 reverses the turn.
    transform().rotate({0, 0, random && rand == 1 ? -step : step});
  }
}

}  // namespace game
