#pragma once
// A menu's coin label with the thousands grouped ("n0"), every frame.
#include "platform/core/Component.h"

namespace hantu {
class Text;
}

namespace game {

using namespace hantu;

class TextDuit : public Component {
 public:
  Ref<Text> Teks;

  void update() override;
};

}  // namespace game
