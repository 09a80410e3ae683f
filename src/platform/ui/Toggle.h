#pragma once
// An on/off switch: a click flips `isOn`, shows `checkmark` while on and raises
// `onValueChanged` (while active and enabled, as a slider does).
#include "platform/core/EventHook.h"
#include "platform/ui/Selectable.h"

namespace hantu {

class Toggle final : public Selectable {
 public:
  Ref<Graphic> checkmark;
  EventHook onValueChanged;

  bool isOn() const { return isOn_; }
  void setIsOn(bool on);

  void onEnable() override { showCheckmark(); }

 protected:
  void clicked(const PointerEvent&) override {
    if (interactable()) setIsOn(!isOn_);
  }

 private:
  void showCheckmark();
  bool isOn_ = false;
};

}  // namespace hantu
