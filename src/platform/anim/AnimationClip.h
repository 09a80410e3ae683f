#pragma once
// A clip: a length, whether it loops, the procedural motion it drives and the events it
// raises at moments of its pass. Clips live inline in animator controllers, or alone in files
// under assets/clips/ for the clip player.
//
//   { "name": "Salto", "length": 0.6, "loop": false,
//     "motion": [{ "part": "", "kind": "turn", "axis": [1, 0, 0], "amplitude": -360 }],
//     "events": [{ "normalizedTime": 1.0, "function": "Mendarat", "arg": 1 }] }
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Motion.h"
#include "platform/core/Arg.h"
#include "platform/core/Asset.h"

namespace hantu {

namespace animjson {
class Reader;
}

// At `time` seconds into each pass of the clip, call the operation `function` with `arg`
// (none, int, float, bool or text) on the components of the animated object.
struct AnimationEvent {
  double time = 0;
  std::string function;
  Arg arg;
};

class AnimationClip : public Asset {
 public:
  std::string name;
  float length = 0;  // seconds; always > 0
  bool loop = false;
  std::vector<MotionChannel> motion;
  std::vector<AnimationEvent> events;  // in time order

  // Reads a clip object; `fallbackName` names it when the data does not. Fails with an
  // AssetError naming file and key.
  static std::shared_ptr<AnimationClip> read(const animjson::Reader& in, const std::string& fallbackName);
  // Keys a clip object has, for readers that embed one ("length", "loop", ...).
  static bool isClipKey(const std::string& key);
};

// "clips/Salto.json" → "Salto".
std::string clipNameFromPath(const std::string& path);

}  // namespace hantu
