#pragma once
// Keeps a capped population of enemies alive around a set of spawn points: full before the
// first frame, then one enemy per refill interval while defeats keep it below its cap. Each
// living enemy holds its own point. Defeats are learnt only through CheckNull, which a defeated
// enemy calls on every area; half a second later the area forgets the enemies that are gone.
#include <vector>

#include "platform/core/Arg.h"
#include "platform/core/Component.h"

namespace game {

using namespace hantu;

// One spawned enemy the area still counts. `Musuh` reads as none once the clone is destroyed.
struct DataMusuh {
  int IDMusuh = 0;  // the spawn point it was placed at
  Ref<SceneObject> Musuh;
};

class SistemSpawnArea : public Component {
 public:
  // Lets enemies destroyed in the frame of a defeat be gone before the recount.
  static constexpr float kRecountDelay = 0.5f;

  int BatasMusuh = 0;  // cap
  float WaktuMuncul = 0;  // refill interval
  TransformRef LokasiUtama;  // parent of every spawned enemy
  std::vector<Ref<SceneObject>> Musuh;  // templates
  std::vector<TransformRef> TempatSpawnMusuh;  // spawn points
  std::vector<DataMusuh> _DataMusuh;
  std::vector<Ref<SceneObject>> Object;  // kept for the designers' scenes; nothing reads it
  std::vector<int> SaveDelete;
  int Rand = 0;
  float s = 0;

  void start() override;
  void update() override;

  bool CheckDataAda(int idmusuh);
  void CheckNull();

 private:
  void spawnOne();
  // Uniform over the points no record holds, which is what drawing again until a free one
  // comes up gives, without ever looping; false when every point is taken.
  bool drawFreePoint();
  Sequence recount();
};

}  // namespace game
