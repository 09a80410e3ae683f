/*
 * Registers the keys by which scene data fills curves, keyframes and weighted items, each tied to
 * the C++ member it sets.
 */
#include "platform/core/DesignerRecords.h"

#include "platform/core/Registry.h"

namespace hantu {

HANTU_ENUM(CurveWrap, Clamp, Loop, PingPong);

HANTU_RECORD(Keyframe) {
  t.field("time", &Keyframe::time);
  t.field("value", &Keyframe::value);
  t.field("inTangent", &Keyframe::inTangent);
  t.field("outTangent", &Keyframe::outTangent);
}

HANTU_RECORD(AnimationCurve) {
  t.field("keys", &AnimationCurve::keys);
  t.field("preWrapMode", &AnimationCurve::preWrapMode);
  t.field("postWrapMode", &AnimationCurve::postWrapMode);
}

// Shared by the weighted item types so that their keys stay the same; the type of W::item decides
// what "item" holds.
template <class W>
void describeWeighted(TypeBuilder<W>& t) {
  t.field("item", &W::item);
  t.field("weight", &W::weight);
}

using WeightedInt = WeightedItem<int>;
using WeightedFloat = WeightedItem<float>;
using WeightedText = WeightedItem<std::string>;
using WeightedObject = WeightedItem<Ref<SceneObject>>;
using WeightedTransform = WeightedItem<TransformRef>;

// WeightedItem is a template, so each item type that scene data may use needs its own
// registration.
HANTU_RECORD(WeightedInt) { describeWeighted(t); }
HANTU_RECORD(WeightedFloat) { describeWeighted(t); }
HANTU_RECORD(WeightedText) { describeWeighted(t); }
HANTU_RECORD(WeightedObject) { describeWeighted(t); }
HANTU_RECORD(WeightedTransform) { describeWeighted(t); }

}  // namespace hantu
