/*
 * Watches one numeric field of a component on another object and raises hooks as it crosses a list
 * of levels. Each update reads the field through the type registry as JSON, compares it with every
 * level and raises hooks only where the reached flag changed.
 */
#include "platform/core/ValueWatch.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/Registry.h"

namespace hantu {

HANTU_RECORD_NAMED(ValueWatch::Level, ValueWatchLevel, "ValueWatch.Level") {
  t.field("value", &ValueWatch::Level::value);
  t.field("onReached", &ValueWatch::Level::onReached);
  t.field("onLeft", &ValueWatch::Level::onLeft);
}

HANTU_COMPONENT(ValueWatch) {
  t.field("target", &ValueWatch::target);
  t.field("component", &ValueWatch::component);
  t.field("field", &ValueWatch::field);
  t.field("levels", &ValueWatch::levels);
  t.entry("Check", &ValueWatch::Check);
}

void ValueWatch::update() { Check(); }

bool ValueWatch::read(float& value) {
  if (!present(target, "target")) return false;
  Component* c = watched_.get();
  // Looks the component and field up again only when the cached one is gone or sits on a different
  // object than the target.
  if (!c || &c->object() != target.get()) {
    const TypeInfo* type = Registry::instance().find(component);
    c = type ? target->getComponent(*type) : nullptr;
    if (!c) {
      reportDesignerError("component", "names no component '" + component + "' on '" + target->path() + "'");
      return false;
    }
    watched_ = c;
    info_ = c->type()->findField(field);
  }
  if (!info_) {
    reportDesignerError("field", "names no field '" + field + "' of " + component);
    return false;
  }
  Json j;
  if (info_->isProperty())
    info_->get(static_cast<void*>(c), j);
  else
    info_->type->dump(info_->address(static_cast<void*>(c)), j);
  if (!j.is_number()) {
    reportDesignerError("field", "'" + field + "' of " + component + " is not a number");
    return false;
  }
  value = j.get<float>();
  return true;
}

void ValueWatch::Check() {
  float value = 0;
  if (!read(value)) return;
  // New levels start as not reached, so a value already at or below one raises onReached on the
  // first check.
  reached_.resize(levels.size(), false);
  std::vector<size_t> falling, rising;
  for (size_t i = 0; i < levels.size(); ++i) {
    bool now = value <= levels[i].value;
    if (now == reached_[i]) continue;
    // Flags are settled before any hook runs, so a hook that calls Check again does not repeat
    // this crossing.
    reached_[i] = now;
    (now ? falling : rising).push_back(i);
  }
  auto level = [this](size_t i) { return levels[i].value; };
  // Hooks follow the order the value passed the levels: falling from 60 to 10 reaches 50 before
  // 20, and rising back leaves 20 before 50. Equal levels keep their list order.
  std::stable_sort(falling.begin(), falling.end(), [&](size_t a, size_t b) { return level(a) > level(b); });
  std::stable_sort(rising.begin(), rising.end(), [&](size_t a, size_t b) { return level(a) < level(b); });
  // A hook may change the levels; indices are checked before each raise.
  for (size_t i : falling)
    if (i < levels.size()) levels[i].onReached.invoke();
  for (size_t i : rising)
    if (i < levels.size()) levels[i].onLeft.invoke();
}

}  // namespace hantu
