#pragma once
// The upgrade panel: one buy frame per track, showing its level and the price of the next;
// the levels are re-read from the saved progress every time the panel is shown.
#include <memory>
#include <vector>

#include "platform/core/Component.h"

namespace shop {

using namespace hantu;

class DataUprageChar;
class FrameBeliUpgrade;

class CanvasUpgrade : public Component {
 public:
  static inline Ref<CanvasUpgrade> instance;

  std::shared_ptr<DataUprageChar> CharData;
  int ID_Darah = 0;
  int ID_Lari = 0;
  int ID_Score = 0;
  int ID_Koin = 0;
  std::vector<int> DataItem = {0, 0, 0, 0};
  std::vector<Ref<FrameBeliUpgrade>> TombolBeli;

  void onCreate() override;
  void onEnable() override;

  void AmbilData();
  void SetData();
  void CheckTombolBeli();
};

}  // namespace shop
