#pragma once
// Marks the child object of a kid that shows it has been startled (the "!" above its head).
// The kid finds it at set-up, hides it, and shows it when startled.
#include "platform/core/Component.h"

namespace game {

class InfoKaget : public hantu::Component {};

}  // namespace game
