#pragma once
// Applies the bought upgrade levels to the player 0.1 s after the game scene starts, and again
// after every purchase. The health and speeds become the chosen character's stats plus the
// table values of the levels, so a purchase during play replaces the bonuses applied before
// instead of stacking on them; the score and coin multipliers are the table values.
#include <memory>

#include "platform/core/Component.h"

namespace shop {

using namespace hantu;

class DataUprageChar;

class SistemUpgrade : public Component {
 public:
  static inline Ref<SistemUpgrade> instance;

  std::shared_ptr<DataUprageChar> CharData;
  int ID_Darah = 0;
  int ID_Lari = 0;
  int ID_Score = 0;
  int ID_Koin = 0;

  void onCreate() override;
  void start() override;

  void AmbilData(bool check);
  void SetData(bool Awal);

 private:
  Sequence applyShortlyAfterStart();
  // The value of `track` at `level`; a level past the table reads as its last, with one line.
  float value(int track, int level);
};

}  // namespace shop
