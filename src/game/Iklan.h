#pragma once
// Starts the advertising service once per process. The first Iklan stays across scene loads;
// one that a later scene brings along removes itself.
#include "platform/core/Component.h"

namespace game {

using namespace hantu;

class Iklan : public Component {
 public:
  static inline Ref<Iklan> instance;

  void onCreate() override;
};

}  // namespace game
