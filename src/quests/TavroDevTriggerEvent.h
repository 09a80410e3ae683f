#pragma once
// A trigger volume that raises hooks when an object with the chosen tag enters it, at every
// physics step while one stays inside, and when one leaves. Other tags are ignored.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/EventHook.h"

namespace game {

using namespace hantu;

class TavroDevTriggerEvent : public Component {
 public:
  EventHook OnEnter;
  EventHook OnStay;
  EventHook OnExit;
  std::string TagObjct = "Player";

  void onTriggerEnter(Collider& other) override;
  void onTriggerStay(Collider& other) override;
  void onTriggerExit(Collider& other) override;

 private:
  bool matches(const Collider& other) const;
};

}  // namespace game
