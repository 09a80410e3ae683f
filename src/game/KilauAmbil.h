#pragma once
// A short sparkle where a pickup was taken: when the pickup goes away with the taker (the
// object tagged TagPengambil) right at it, a copy of the effect appears where it was (the
// effect's own timer removes it). The taker removes the pickup in the very contact that
// takes it, before the pickup could hear that contact, so it is the pickup's going that
// counts; a scene being unloaded takes the taker with it and sparkles nowhere.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace game {

using namespace hantu;

class KilauAmbil : public Component {
 public:
  Ref<SceneObject> Efek;  // a template
  std::string TagPengambil = "Player";
  Vec3 Offset{0, 0.7f, 0};  // from the pickup's origin, where its body floats
  float Jarak = 2;          // how near the taker's origin must be, metres

  void onDestroy() override;
};

}  // namespace game
