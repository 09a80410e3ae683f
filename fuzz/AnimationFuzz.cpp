// Animator controllers and animation clips, from the same bytes.
#include <nlohmann/json.hpp>

#include "FuzzInput.h"
#include "platform/anim/AnimJson.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/Motion.h"
#include "platform/core/Asset.h"
#include "platform/core/DataFile.h"
#include "platform/core/LoadContext.h"

using namespace hantu;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quietLog();
  std::string text = fuzz::text(data, size);
  try {
    AnimatorController::parse(text, "fuzz.json");
  } catch (const AssetError&) {
  }
  try {
    nlohmann::json json = parseDataJson(text, "fuzz.json");
    animjson::Reader in(json, "fuzz.json");
    auto clip = AnimationClip::read(in, "fuzz");
    // A clip that loaded must play at any moment, early, late and far past its end.
    for (const MotionChannel& channel : clip->motion)
      for (double t : {-1.0, 0.0, 0.25, 1.0, 1e9}) (void)evaluate(channel, t, clip->length, 0.5f);
  } catch (const LoadError&) {
  } catch (const AssetError&) {
  }
  return 0;
}
