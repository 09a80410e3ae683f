#pragma once
// A menu's coin label: the stored balance in plain digits, every frame.
#include "platform/core/Component.h"

namespace hantu {
class Text;
}

namespace game {

using namespace hantu;

class BarUang : public Component {
 public:
  Ref<Text> teks;  // the first label among the children, found before the first frame

  void start() override;
  void update() override;
};

}  // namespace game
