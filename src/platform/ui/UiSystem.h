#pragma once
// Gives the pointer to the interface each frame, right after input is sampled and before any
// per-frame hook: presses, drags and releases reach the topmost widget under them; a press
// and release over the same widget is a click. A click over no widget goes to the 3D scene
// through the world picker (set by whoever owns the camera and the physics), whose object
// gets onPointerClick() on each of its running components.
//
// installInterface(world) adds this and the input system; the first running canvas does it too.
#include <array>
#include <functional>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Subsystem.h"
#include "platform/core/SubsystemOrder.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiDrawList.h"

namespace hantu {

class Component;
class Graphic;
class SceneObject;
class World;

class UiSystem final : public Subsystem {
 public:
  // The scene object under a pointer position (pixels, bottom-left origin, y up), or nullptr.
  using WorldPicker = std::function<SceneObject*(World&, Vec2 pointerPixels)>;

  int order() const override { return subsystem_order::kInterface; }
  void sampleInput(World& world) override;
  // Lets go of every held widget, so one kept across the load is not left pressed.
  void sceneUnloading(World&) override;

  void setWorldPicker(WorldPicker picker) { picker_ = std::move(picker); }
  const WorldPicker& worldPicker() const { return picker_; }

  // What a point on the screen (top-left pixels) reaches.
  struct Hit {
    bool overInterface = false;        // a raycast target is there, handled or not
    Component* component = nullptr;    // the handler that takes it
    PointerHandler* handler = nullptr;
  };

  // Raycast targets of the whole interface, back to front, for one screen size.
  struct Target {
    Component* source = nullptr;  // a graphic or a handler that is its own hit area
    ScreenRect rect;
  };
  static void collectTargets(World& world, Vec2 screenSize, std::vector<Target>& out);
  static Hit hitTest(const std::vector<Target>& targets, Vec2 screenPoint);
  Hit hitTest(World& world, Vec2 screenPoint, Vec2 screenSize);

 private:
  struct Capture {
    Ref<Component> component;
    bool overInterface = false;
    Ref<SceneObject> picked;
  };
  void dispatch(World& world, const InputSystem::Contact& c);
  void clickObject(SceneObject& object);

  WorldPicker picker_;
  std::array<Capture, InputSystem::kMaxContacts> captures_{};
  std::vector<Target> targets_;
};

// Adds the input system and this, in that order, once.
void installInterface(World& world);

}  // namespace hantu
