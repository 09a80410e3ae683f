/*
 * Passes a target ID from a scene event to the current TavroDevQuestSystem, or logs a designer
 * error naming this component when there is none.
 */
#include "quests/TavroQuestMessage.h"

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "quests/TavroDevQuestSystem.h"

namespace game {

HANTU_COMPONENT(TavroQuestMessage) { t.entry("SendPesan", &TavroQuestMessage::SendPesan); }

void TavroQuestMessage::SendPesan(std::string ID) {
  if (TavroDevQuestSystem::instance)
    TavroDevQuestSystem::instance->CheckQuest(std::move(ID));
  else
    Log::designerError(describe() + ": operation SendPesan: there is no TavroDevQuestSystem in the scene");
}

}  // namespace game
