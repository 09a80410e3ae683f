/*
 * Hides every listed model at start, then shows the one at the player's character id; an id with
 * no entry leaves them all hidden.
 */
#include "shop/AutoHideKarakter.h"

#include "game/TavroDevKontrol3D.h"
#include "platform/core/Registry.h"

namespace shop {

HANTU_COMPONENT(AutoHideKarakter) { t.field("Karakter", &AutoHideKarakter::Karakter); }

void AutoHideKarakter::start() {
  for (const Ref<SceneObject>& k : Karakter)
    if (SceneObject* model = k.get()) model->setActive(false);
  if (Ref<SceneObject>* chosen = element(Karakter, game::TavroDevKontrol3D::IDKarakter, "Karakter"))
    if (SceneObject* model = chosen->get()) model->setActive(true);
}

}  // namespace shop
