#pragma once
// Launches named projectiles: every entry with the name clones its template at its spawn point
// (turned as the spawner is), pushes it forward and up for one physics step, and removes it
// 5 s later. After the push the physics alone flies it.
#include <string>
#include <vector>

#include "platform/core/Arg.h"
#include "platform/core/Component.h"
#include "platform/math/Vec.h"

namespace game {

using namespace hantu;

struct CustomBullet {
  std::string NamaBullet;
  Ref<SceneObject> ObjBullet;  // template; its root carries the rigid body
  TransformRef PosisiSpawn;
  float BulletSPD = 0;     // forward force
  float BulletTinggi = 0;  // upward force
};

class En_Bullet_Spawner : public Component {
 public:
  static constexpr float kLifetime = 5;

  std::vector<CustomBullet> _Bullet;

  void v_SpawnBullet(std::string Nama);
  // The same, launched from `Pos` instead of each entry's spawn point.
  void v_SpawnBullet(std::string Nama, Vec3 Pos);

 private:
  void launch(const CustomBullet& entry, const Vec3* from);
};

}  // namespace game
