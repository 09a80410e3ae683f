#pragma once
// Watches a number that another component shows as a designer field and raises hooks as it
// crosses levels, so scene data can react to a value without code of its own: "when the boss's
// health falls to 200, go to the middle phase; when it is refilled, back to the first".
//
//   { "type": "ValueWatch", "target": "Boss/Badan", "component": "En_Dmg_Control", "field": "Darah",
//     "levels": [ { "value": 200, "onReached": [...], "onLeft": [...] } ] }
//
// A level is reached while the value is at or below it. Levels start unreached, so the first
// look (the first frame, or a Check) raises onReached for every level the value already is at.
// Crossings of one look are raised in the order the value passes them: falling, the highest
// level first; rising, the lowest first.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EventHook.h"

namespace hantu {

struct FieldInfo;

class ValueWatch : public Component {
 public:
  struct Level {
    float value = 0;
    EventHook onReached;  // the value fell to the level or below
    EventHook onLeft;     // it rose above the level again
  };

  Ref<SceneObject> target;
  std::string component;  // the registered type on `target`
  std::string field;      // an int or real field of it
  std::vector<Level> levels;

  void update() override;
  // Looks at the value now; the per-frame look does the same.
  void Check();

 private:
  bool read(float& value);

  std::vector<bool> reached_;
  Ref<Component> watched_;
  const FieldInfo* info_ = nullptr;
};

}  // namespace hantu
