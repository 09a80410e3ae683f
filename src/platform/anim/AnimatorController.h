#pragma once
// An animator's state machine, loaded from JSON under assets/animators/:
//
//   { "defaultState": "Idle", "crossFadeSeconds": 0.2,
//     "parameters": [{ "name": "Stop", "type": "bool", "default": true },
//                    { "name": "Arahnya", "type": "float" }],
//     "states": [
//       { "name": "Idle", "length": 2, "loop": true,
//         "motion": [{ "part": "Badan", "kind": "bob", "amplitude": 0.03, "frequency": 0.5 }] },
//       { "name": "Serang", "length": 0.8,
//         "events": [{ "normalizedTime": 0.5, "function": "PanggilAction", "arg": 0 }] },
//       { "name": "Kosong" } ],
//     "transitions": [
//       { "from": "Serang", "to": "Idle", "exitTime": 1, "duration": 0.15 },
//       { "from": "*", "to": "Idle", "when": [{ "parameter": "Stop", "equals": true }] } ] }
//
// A state without "length" plays no clip. Several layers may be given as
// "layers": [{ "name", "weight", "defaultState", "states", "transitions" }] instead.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Asset.h"

namespace hantu {

enum class ParameterType { Bool, Float, Int, Trigger };

struct AnimatorParameter {
  std::string name;
  ParameterType type = ParameterType::Bool;
  float defaultValue = 0;  // bools and triggers: 0 or 1
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // none: the state plays no clip
  float speed = 1;
};

struct TransitionCondition {
  enum class Test { Equals, Greater, Less, Trigger };
  int parameter = -1;
  Test test = Test::Equals;
  float value = 0;
};

struct AnimatorTransition {
  int from = -1;  // -1: from any state
  int to = 0;
  std::vector<TransitionCondition> conditions;
  std::optional<float> exitTime;  // normalised time the source must have reached
  float duration = 0;             // seconds of cross-fade
};

struct AnimatorLayer {
  std::string name;
  float weight = 1;
  int defaultState = 0;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;

  int findState(std::string_view name) const;
};

class AnimatorController : public Asset {
 public:
  std::vector<AnimatorLayer> layers;  // at least one
  std::vector<AnimatorParameter> parameters;
  // The cross-fade of the "CrossFade" entry point, which takes only a state name.
  float crossFadeSeconds = 0.25f;

  int findParameter(std::string_view name) const;

  // Parses a controller; `file` names it in errors (AssetError).
  static std::shared_ptr<AnimatorController> parse(const std::string& text, const std::string& file);
};

}  // namespace hantu
