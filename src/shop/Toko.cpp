/*
 * Holds the steps both shops repeat, as free functions that keep no state of their own. The shop
 * passes in its table size, coin count and key names, and gets back buttons, labels or a decision;
 * only pay writes to the saved progress.
 */
#include "shop/Toko.h"

#include "game/SuaraMenu.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/store/Progress.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shop/TombolSkin.h"

namespace shop {

std::vector<Ref<TombolSkin>> spawnTombol(Component& owner, const Ref<SceneObject>& tombol, const TransformRef& tempat,
                                         int count) {
  std::vector<Ref<TombolSkin>> out;
  if (!owner.present(tombol, "Tombol") || !owner.present(tempat, "TempatTombol")) return out;
  for (int i = 0; i < count; ++i) {
    SceneObject& copy = owner.world().clone(*tombol, tempat.get());
    // A clone of an inactive template would stay hidden without this.
    copy.setActive(true);
    TombolSkin* button = copy.getComponent<TombolSkin>();
    if (!button) {
      // All clones come from one template, so the first already shows the lack; stopping here
      // reports it once instead of count times.
      owner.reportDesignerError("Tombol", "carries no TombolSkin");
      return out;
    }
    button->ID = i;
    out.emplace_back(button);
  }
  return out;
}

void showItem(TombolSkin& button, int id, const ItemLook& look, bool tryMark) {
  button.ID = id;
  if (Image* picture = button.Img_Pocong.get()) picture->picture = look.picture;
  if (Text* price = button.Harga.get()) price->setText(std::to_string(look.price));
  if (SceneObject* check = button.Obj_Centang.get()) check->setActive(look.inUse);
  if (SceneObject* tag = button.Obj_Harga.get()) tag->setActive(!look.owned);
  if (tryMark)
    if (SceneObject* mark = button.Obj_TombolCoba.get()) mark->setActive(!look.owned);
}

// The order decides: an item in use reads as in use whether or not it is owned, and only an
// unowned, unused one shows its price.
std::string mainLabel(bool inUse, bool owned, int price, const char* inUseText, const char* useText) {
  if (inUse) return inUseText;
  if (owned) return useText;
  return std::to_string(price);
}

Text* labelOf(const Ref<Button>& button) {
  Button* b = button.get();
  return b ? b->object().getComponentInChildren<Text>(true) : nullptr;
}

bool pay(int& duit, int price) {
  if (duit < price) {
    game::mainkanSuara(3);
    Log::developer("Duiit Tidak Cukup");
    return false;
  }
  game::mainkanSuara(1);
  // The new balance is worked out from the caller's count, not from the store, so duit must be up
  // to date. A price equal to the balance is accepted and leaves 0.
  duit -= price;
  Progress::setInt("duit", duit);
  return true;
}

int storedItem(const Component& owner, const std::string& key, int count) {
  int stored = Progress::getInt(key);
  // With 3 items, 0 to 2 pass and 3 or -1 gives 0. An empty table also gives 0, so callers still
  // check the lookup.
  if (stored >= 0 && stored < count) return stored;
  Log::developer(owner.describe() + ": the stored \"" + key + "\" is " + std::to_string(stored) + ", outside the " +
                 std::to_string(count) + " items; item 0 is shown until the player chooses");
  return 0;
}

}  // namespace shop
