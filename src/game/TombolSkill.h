#pragma once
// One skill button of the game screen, greyed out and counting down while its skill cools.
#include <array>

#include "platform/core/Component.h"
#include "platform/math/Vec.h"

namespace hantu {
class Button;
class Image;
class Text;
}  // namespace hantu

namespace game {

using namespace hantu;

class TombolSkill : public Component {
 public:
  Ref<Text> Teks;     // seconds left
  Ref<Button> Tombol;
  Ref<Image> Gambar;
  std::array<Color, 2> Warna{Color::white(), Color{0.45f, 0.45f, 0.45f, 1}};  // ready, cooling
};

}  // namespace game
