#pragma once
// Designer forms of two platform values that scene data writes inline:
//
//  - an animation curve (math/AnimationCurve.h):
//      "curve": { "keys": [ {"time": 0, "value": 0, "inTangent": 0, "outTangent": 2},
//                           {"time": 1, "value": 1} ],
//                 "preWrapMode": "Clamp", "postWrapMode": "Loop" }
//  - a weighted list: a list of items, each with a real weight; one is drawn with probability
//    weight / total (core/Random.h):
//      "_GachaRate": [ {"item": 1, "weight": 6}, {"item": 3, "weight": 1} ]
//    Item types registered here: int, float, text, scene object or template, transform.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Arg.h"
#include "platform/core/Handle.h"
#include "platform/core/Random.h"
#include "platform/math/AnimationCurve.h"

namespace hantu {

class SceneObject;

template <class T>
struct WeightedItem {
  T item{};
  float weight = 1;
};

// The index of an item drawn by weight; none when the list is empty or no weight is above 0.
template <class T>
std::optional<size_t> drawWeighted(const std::vector<WeightedItem<T>>& list, Random& random) {
  std::vector<float> weights;
  weights.reserve(list.size());
  for (const WeightedItem<T>& w : list) weights.push_back(w.weight);
  return drawIndex(weights, random);
}

}  // namespace hantu
