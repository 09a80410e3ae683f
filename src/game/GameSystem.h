#pragma once
// The hub of a game scene: the run's score and the coin balance on screen, their counters'
// pulse, the coin balance in the saved progress, and the end-of-run panel.
#include <vector>

#include "platform/core/Arg.h"
#include "platform/core/Component.h"

namespace hantu {
class Image;
class Text;
}  // namespace hantu

namespace game {

using namespace hantu;

class GameSystem : public Component {
 public:
  static inline Ref<GameSystem> instance;
  static inline bool NewGame = false;
  static inline int SaveScore = 0;

  Ref<SceneObject> UI_Selesai;
  Ref<SceneObject> Player;
  Ref<Text> Teks_Uang;
  Ref<Text> Teks_Score;
  Ref<SceneObject> Bar_Uang;
  Ref<SceneObject> Bar_Score;
  int DataScore = 0;
  int DataDuit = 0;
  // Declared for the designers' scenes; nothing reads them.
  bool GamePaused = false;
  Ref<SceneObject> Bar_Bintang;
  std::vector<Ref<Image>> Obj_Bintang;
  int Level_Bintang = 0;
  int Max_Musuh = 0;
  std::vector<TransformRef> TempatSpawnMusuh;

  void onCreate() override;
  void start() override;

  void Info_TambahScore(int Score);
  void Info_TambahKoin(int Score);
  void GameSelesai();

 private:
  void pulse(const Ref<SceneObject>& bar, std::string_view field);
};

}  // namespace game
