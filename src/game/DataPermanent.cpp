/*
 * Registers the two flags by name as static fields, so they belong to no instance.
 */
#include "game/DataPermanent.h"

#include "platform/core/Registry.h"

namespace game {

HANTU_RECORD(DataPermanent) {
  t.staticField("IsPernahMati", &DataPermanent::IsPernahMati);
  t.staticField("IsLagiNgobrol", &DataPermanent::IsLagiNgobrol);
}

}  // namespace game
