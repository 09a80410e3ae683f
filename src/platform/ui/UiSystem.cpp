/*
 * Turns sampled contacts into pointer hooks and scene clicks. sampleInput rebuilds the shared
 * target list on frames where a contact presses or releases, then dispatch takes each contact
 * through press, drag and release. What a press landed on stays in captures_ under the contact's
 * id, so later drags and the release go to that same handler wherever the pointer has moved.
 */
#include "platform/ui/UiSystem.h"

#include "platform/core/World.h"
#include "platform/input/Screen.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiLayout.h"

namespace hantu {
namespace {

enum class Found { None, Handler, PassThrough };

struct HandlerLookup {
  Found found = Found::None;
  Component* component = nullptr;
  PointerHandler* handler = nullptr;
};

// The first running handler on the object or its nearest ancestor.
HandlerLookup findHandler(SceneObject& object) {
  for (Transform* t = &object.transform(); t; t = t->parent())
    for (auto& c : t->object().components()) {
      if (!(ui_layout::kindOf(*c) & ui_layout::kHandler) || !c->isActiveAndEnabled()) continue;
      PointerHandler* h = ui_layout::asHandler(*c);
      // A handler that declines the pointer ends the search too, so its ancestors are not tried
      // for this target.
      return {h->acceptsPointer() ? Found::Handler : Found::PassThrough, c.get(), h};
    }
  return {};
}

// Looked up again before each use, because a captured widget may have been disabled or lost since
// the press.
PointerHandler* runningHandler(const Ref<Component>& ref) {
  Component* c = ref.get();
  if (!c || !c->isActiveAndEnabled()) return nullptr;
  return dynamic_cast<PointerHandler*>(c);
}

}  // namespace

void UiSystem::collectTargets(World& world, Vec2 screenSize, std::vector<Target>& out) {
  out.clear();
  ui_layout::visit(world, screenSize, [&](SceneObject& o, const ui_layout::Frame&, const ScreenRect& r) {
    // Written as negated comparisons so that a NaN size is dropped along with zero and negative
    // ones.
    if (!(r.width > 0) || !(r.height > 0)) return;
    for (auto& c : o.components()) {
      const uint8_t kind = ui_layout::kindOf(*c);
      if (!(kind & (ui_layout::kGraphic | ui_layout::kHandler)) || !c->isActiveAndEnabled()) continue;
      // For a graphic raycastTarget alone decides; isHitArea is asked only of a handler that is
      // not a graphic, so no component is listed twice.
      if (kind & ui_layout::kGraphic) {
        if (ui_layout::asGraphic(*c)->raycastTarget) out.push_back({c.get(), r});
      } else if (ui_layout::asHandler(*c)->isHitArea()) {
        out.push_back({c.get(), r});
      }
    }
  });
}

UiSystem::Hit UiSystem::hitTest(const std::vector<Target>& targets, Vec2 screenPoint) {
  // The list runs back to front, so walking it from the end meets the topmost target first.
  for (size_t i = targets.size(); i-- > 0;) {
    const Target& t = targets[i];
    if (!t.rect.contains(screenPoint)) continue;
    HandlerLookup h = findHandler(t.source->object());
    // A declining handler lets the point fall to the target behind it. A target with no handler at
    // all still stops the search, with overInterface true, which keeps the click from reaching the
    // scene.
    if (h.found == Found::PassThrough) continue;
    return {true, h.component, h.handler};
  }
  return {};
}

UiSystem::Hit UiSystem::hitTest(World& world, Vec2 screenPoint, Vec2 screenSize) {
  collectTargets(world, screenSize, targets_);
  return hitTest(targets_, screenPoint);
}

void UiSystem::sampleInput(World& world) {
  InputSystem* input = world.subsystem<InputSystem>();
  if (!input) return;
  bool edges = false;
  for (const InputSystem::Contact* c : input->activeContacts())
    edges = edges || c->pressedThisFrame || c->releasedThisFrame;
  // Only presses and releases are hit tested, so drag frames skip the layout walk.
  if (edges) collectTargets(world, Screen::size(), targets_);
  for (const InputSystem::Contact* c : input->activeContacts()) dispatch(world, *c);
}

void UiSystem::dispatch(World& world, const InputSystem::Contact& c) {
  // The id is used as an index and must lie within 0 to kMaxContacts - 1.
  Capture& cap = captures_[c.id];
  const float height = static_cast<float>(Screen::height());
  auto event = [&](Vec2 at) {
    PointerEvent e;
    e.pointerId = c.id;
    e.position = at;
    // Contacts have y up and layout has y down: on a 1080 high screen, y 1000 becomes 80.
    e.screenPosition = {at.x, height - at.y};
    e.delta = c.delta;
    e.pressPosition = c.pressPosition;
    return e;
  };
  auto deliver = [](Component& owner, auto&& fn) { World::runHook(owner, "pointer hook", fn); };

  // Press, drag and release are separate tests in this order, so a tap that starts and ends within
  // one frame still gets its down before its up.
  if (c.pressedThisFrame) {
    // A press never seen released (the scene changed under it) must not leave a stick held.
    if (PointerHandler* old = runningHandler(cap.component)) {
      PointerEvent e = event(c.pressPosition);
      deliver(*cap.component.get(), [&] { old->pointerUp(e); });
    }
    cap = {};
    Hit hit = hitTest(targets_, {c.pressPosition.x, height - c.pressPosition.y});
    cap.overInterface = hit.overInterface;
    if (hit.handler) {
      cap.component = hit.component;
      PointerEvent e = event(c.pressPosition);
      deliver(*hit.component, [&] { hit.handler->pointerDown(e); });
    } else if (!hit.overInterface && picker_) {
      cap.picked = picker_(world, c.pressPosition);
    }
  }

  if ((c.held || c.releasedThisFrame) && (c.delta.x != 0 || c.delta.y != 0))
    if (PointerHandler* h = runningHandler(cap.component)) {
      PointerEvent e = event(c.held ? c.position : c.releasePosition);
      deliver(*cap.component.get(), [&] { h->pointerDrag(e); });
    }

  if (c.releasedThisFrame) {
    Hit hit = hitTest(targets_, {c.releasePosition.x, height - c.releasePosition.y});
    PointerEvent e = event(c.releasePosition);
    if (PointerHandler* h = runningHandler(cap.component)) {
      Component& owner = *cap.component.get();
      deliver(owner, [&] { h->pointerUp(e); });
      // The up hook may have disabled or removed the handler, so it is checked again before the
      // click. A release over another widget gives the up alone.
      if (hit.component == &owner && runningHandler(cap.component))
        deliver(owner, [&] { h->pointerClick(e); });
    } else if (!cap.component && !cap.overInterface && !hit.overInterface && picker_ && cap.picked) {
      SceneObject* o = picker_(world, c.releasePosition);
      if (o && o == cap.picked.get()) clickObject(*o);
    }
    cap = {};
  }
}

void UiSystem::sceneUnloading(World&) {
  for (Capture& cap : captures_) {
    if (PointerHandler* h = runningHandler(cap.component)) {
      PointerEvent e;
      // The slot's index is the pointer id, and a handler such as the joystick ignores an up whose
      // id is not the one it holds.
      e.pointerId = static_cast<int>(&cap - captures_.data());
      World::runHook(*cap.component.get(), "pointer hook", [&] { h->pointerUp(e); });
    }
    cap = {};
  }
}

void UiSystem::clickObject(SceneObject& object) {
  // Collected first, since a hook may add or remove components while the clicks are being
  // delivered.
  std::vector<Ref<Component>> targets;
  for (auto& c : object.components()) targets.emplace_back(c.get());
  for (const Ref<Component>& ref : targets) {
    Component* c = ref.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    World::runHook(*c, "pointer-click hook", [c] { c->onPointerClick(); });
  }
}

void installInterface(World& world) {
  world.need<InputSystem>();
  world.need<UiSystem>();
}

}  // namespace hantu
