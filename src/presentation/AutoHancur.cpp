#include "presentation/AutoHancur.h"

#include "platform/core/Registry.h"
#include "platform/core/World.h"

namespace game {

HANTU_COMPONENT(AutoHancur) {
  t.field("LamaHancur", &AutoHancur::LamaHancur);
  t.field("OnHancur", &AutoHancur::OnHancur);
  t.field("ObjectMuncul", &AutoHancur::ObjectMuncul);
  t.entry("MunculItem", &AutoHancur::MunculItem);
}

void AutoHancur::onEnable() { startSequence(hancur()); }

Sequence AutoHancur::hancur() {
  co_await wait(LamaHancur);
  OnHancur.invoke();
  world().destroy(object());
}

void AutoHancur::MunculItem() {
  // Nothing to leave behind is allowed: the same prop is used with and without a drop.
  if (!ObjectMuncul) return;
  world().clone(*ObjectMuncul, transform().position(), transform().rotation());
}

}  // namespace game
