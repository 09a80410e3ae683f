#pragma once
// The base of widgets the player presses: a pressable flag and the look that goes with it.
// While not pressable the widget's graphic is drawn with its colour multiplied by
// `disabledTint`, and the pointer passes through it to whatever lies below; while held down
// it is multiplied by `pressedTint`, darker, so a finger or a key holding it shows.
//
// The graphic that changes look is `targetGraphic`, or else the first graphic on the same
// object; it sits on this object or below it.
#include "platform/core/Component.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"

namespace hantu {

class Selectable : public Component, public PointerHandler {
 public:
  Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};
  Color pressedTint{0.6f, 0.6f, 0.6f, 1};
  Ref<Graphic> targetGraphic;

  bool interactable() const { return interactable_; }
  void setInteractable(bool on);
  bool isPressed() const { return pressed_; }

  Graphic* target() const;
  // What the target graphic's colour is multiplied by now.
  Color currentTint() const;

  bool acceptsPointer() const override { return interactable_; }
  void pointerDown(const PointerEvent& e) override;
  void pointerDrag(const PointerEvent& e) override { dragged(e); }
  void pointerUp(const PointerEvent& e) override;
  void pointerClick(const PointerEvent& e) override;
  void onDisable() override { pressed_ = false; }

 protected:
  virtual void pressed(const PointerEvent&) {}
  virtual void dragged(const PointerEvent&) {}
  virtual void clicked(const PointerEvent&) {}
  virtual void released(const PointerEvent&) {}
  // The held look, for presses that come from elsewhere than the pointer (a key).
  void showPressed(bool on) { pressed_ = on && interactable_; }

 private:
  bool interactable_ = true;
  bool pressed_ = false;  // the pressed look
  bool held_ = false;     // a finger went down here and has not come up
};

}  // namespace hantu
