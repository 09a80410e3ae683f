/*
 * Sends the item's picture and text to the scene's Canvas_Notification. The entries share popUp
 * and differ only in the top line they can give; without a canvas the call is reported and nothing
 * shows.
 */
#include "quests/Item_Kunci.h"

#include "platform/core/Log.h"
#include "platform/ui/Texture.h"
#include "platform/core/Registry.h"
#include "quests/Canvas_Notification.h"

namespace game {

HANTU_COMPONENT(Item_Kunci) {
  t.field("Gambar", &Item_Kunci::Gambar);
  t.field("Tulisan", &Item_Kunci::Tulisan);
  t.entry("v_Collected", &Item_Kunci::v_Collected);
  t.entry("v_SpawnPopupAja", &Item_Kunci::v_SpawnPopupAja);
  t.entry("v_SpawnPopUpCustom", &Item_Kunci::v_SpawnPopUpCustom);
}

namespace {

void popUp(const Item_Kunci& item, const std::string& top) {
  if (Canvas_Notification::instance)
    Canvas_Notification::instance->v_Active(top, item.Tulisan, item.Gambar);
  else
    Log::designerError(item.describe() + ": there is no Canvas_Notification in the scene to show the pop-up");
}

}  // namespace

// Shows the pop-up only: the item is neither removed nor recorded here.
void Item_Kunci::v_Collected() { popUp(*this, "Dapat Item!"); }

void Item_Kunci::v_SpawnPopupAja() { popUp(*this, "Dapat Item!"); }

// The argument becomes the top line; the Tulisan field still supplies the bottom one.
void Item_Kunci::v_SpawnPopUpCustom(std::string tulisan) { popUp(*this, tulisan); }

}  // namespace game
