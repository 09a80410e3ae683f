#pragma once
// A reward that event hooks raise: score or coins through the hub.
#include "platform/core/Component.h"

namespace game {

class DapatHadiah : public hantu::Component {
 public:
  void TambahScore(int score);
  void TambahKoin(int score);
};

}  // namespace game
