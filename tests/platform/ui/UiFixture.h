#pragma once
// A world with the interface installed and a 1280 x 720 screen, and short ways to build
// canvases and widgets in it.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace hantu::test {

struct Box {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 position{0, 0};
  Vec2 size{100, 100};
};

class UiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::resetToDefault();
    installInterface(world);
    input = world.subsystem<InputSystem>();
  }
  void TearDown() override { Screen::resetToDefault(); }

  // A canvas whose units are screen pixels unless asked otherwise.
  Canvas& makeCanvas(const std::string& name = "Canvas", int sortOrder = 0) {
    SceneObject& o = world.createObject(name);
    Canvas& c = o.addComponent<Canvas>();
    c.scaleMode = CanvasScaleMode::ConstantPixelSize;
    c.sortOrder = sortOrder;
    return c;
  }

  RectTransform& makeBox(Component& parent, const std::string& name, const Box& b) {
    return makeBox(parent.object(), name, b);
  }
  RectTransform& makeBox(SceneObject& parent, const std::string& name, const Box& b) {
    SceneObject& o = world.createObject(name, &parent.transform());
    RectTransform& r = o.addComponent<RectTransform>();
    r.setAnchorMin(b.anchorMin);
    r.setAnchorMax(b.anchorMax);
    r.setPivot(b.pivot);
    r.setAnchoredPosition(b.position);
    r.setSizeDelta(b.size);
    return r;
  }

  // Pointer positions in top-left pixels, as a player would point at the draw list.
  void pointAt(Vec2 topLeftPixels) {
    input->setPointerPixels({topLeftPixels.x, Screen::height() - topLeftPixels.y});
  }
  void press(Vec2 at) {
    pointAt(at);
    input->pressPointer();
    frame();
  }
  void release(Vec2 at) {
    pointAt(at);
    input->releasePointer();
    frame();
  }
  void click(Vec2 at) {
    press(at);
    release(at);
  }
  void frame() { world.step(1.0f / 60); }

  World world;
  InputSystem* input = nullptr;
};

}  // namespace hantu::test
