#pragma once
// What the skin shop and the skill shop pages share: the cloned item buttons, the main
// button's three meanings, paying from the stored coins, and reading a stored item number.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Arg.h"
#include "platform/core/Component.h"

namespace hantu {
class Button;
class Text;
class Texture;
}  // namespace hantu

namespace shop {

using namespace hantu;

class TombolSkin;

// `count` clones of the button template `tombol` under `tempat`, numbered from 0.
std::vector<Ref<TombolSkin>> spawnTombol(Component& owner, const Ref<SceneObject>& tombol, const TransformRef& tempat,
                                         int count);

struct ItemLook {
  std::shared_ptr<Texture> picture;
  int price = 0;
  bool inUse = false;
  bool owned = false;
};
// Picture, price, the check mark on the item in use; the price tag (and the try mark, when
// `tryMark`) while the item is not owned.
void showItem(TombolSkin& button, int id, const ItemLook& look, bool tryMark);

// The main button's label: in use, use an owned item, or the price to buy it.
std::string mainLabel(bool inUse, bool owned, int price, const char* inUseText, const char* useText);
// The text label of a button (its child's).
Text* labelOf(const Ref<Button>& button);

// Pays `price` from `duit` and writes the new balance; refused (sound 3 and the log line "Duiit
// Tidak Cukup") when there is not enough.
bool pay(int& duit, int price);

// The item number stored under `key`; a number outside the `count` items of the table reads as
// 0, with one log line, and the store keeps it until the player chooses.
int storedItem(const Component& owner, const std::string& key, int count);

}  // namespace shop
