#pragma once
// The results panel at the end of a run: the run's score, the best score (saved when reached
// or equalled), and a coin bonus of 10 for every full 100 points that counts up on screen. The
// bonus is claimed once per showing: plainly, after a rewarded video, or doubled after a video,
// which then restarts the game scene. Later claims do nothing and the claim buttons stop being
// pressable.
#include <vector>

#include "platform/core/Component.h"

namespace hantu {
class Button;
class Text;
}  // namespace hantu

namespace game {

using namespace hantu;

class UI_Control;

class CanvasSelesai : public Component {
 public:
  static inline Ref<CanvasSelesai> instance;

  Ref<Text> Teks_Score;
  Ref<Text> Teks_Highscore;
  Ref<Text> Teks_Koin_Bonus;
  Ref<Text> Teks_Koin_Double;
  float KoinSementar = 0;
  float DapatKoin = 0;
  Ref<UI_Control> Transisi;
  // Ours: the buttons that claim the bonus; no longer pressable once it has been claimed.
  std::vector<Ref<Button>> TombolKlaim;

  void onCreate() override;
  void onEnable() override;
  void update() override;

  void Claim(bool dobel);
  void Iklan(bool dobel);
  void BerhasilDouble(bool Bener);
  void BerhasilSingle(bool Bener);

  bool claimed() const { return claimed_; }

 private:
  void setClaimButtons(bool pressable);
  bool claimed_ = false;
};

}  // namespace game
