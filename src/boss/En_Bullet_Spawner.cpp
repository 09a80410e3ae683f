/*
 * Both public overloads walk the list by name and pass each match to launch, which takes a
 * position or null for the entry's own spawn point. It clones, schedules removal, then pushes the
 * body.
 */
#include "boss/En_Bullet_Spawner.h"

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"

namespace game {

HANTU_RECORD(CustomBullet) {
  t.field("NamaBullet", &CustomBullet::NamaBullet);
  t.field("ObjBullet", &CustomBullet::ObjBullet);
  t.field("PosisiSpawn", &CustomBullet::PosisiSpawn);
  t.field("BulletSPD", &CustomBullet::BulletSPD);
  t.field("BulletTinggi", &CustomBullet::BulletTinggi);
}

HANTU_COMPONENT(En_Bullet_Spawner) {
  t.field("_Bullet", &En_Bullet_Spawner::_Bullet);
  // The template arguments pick the one-argument overload; the name alone would be ambiguous.
  t.entry<void, En_Bullet_Spawner, std::string>("v_SpawnBullet", &En_Bullet_Spawner::v_SpawnBullet);
}

void En_Bullet_Spawner::v_SpawnBullet(std::string Nama) {
  for (size_t i = 0; i < _Bullet.size(); ++i)
    if (_Bullet[i].NamaBullet == Nama) launch(_Bullet[i], nullptr);
}

void En_Bullet_Spawner::v_SpawnBullet(std::string Nama, Vec3 Pos) {
  for (size_t i = 0; i < _Bullet.size(); ++i)
    if (_Bullet[i].NamaBullet == Nama) launch(_Bullet[i], &Pos);
}

void En_Bullet_Spawner::launch(const CustomBullet& entry, const Vec3* from) {
  if (!present(entry.ObjBullet, "_Bullet.ObjBullet")) return;
  // The spawn point is required only when no position was passed in.
  if (!from && !present(entry.PosisiSpawn, "_Bullet.PosisiSpawn")) return;
  const Vec3 at = from ? *from : entry.PosisiSpawn->position();
  SceneObject& clone = world().clone(*entry.ObjBullet, at, transform().rotation());
  // Removal is scheduled before the body check, so a clone without a body also goes.
  world().destroy(clone, kLifetime);
  auto* body = clone.getComponent<Rigidbody>();
  if (!body) {
    Log::designerError(describe() + ": projectile '" + entry.NamaBullet + "' has no rigid body on its root; it is not pushed");
    return;
  }
  // Continuous forces for the next step, not impulses: a heavier shot starts slower.
  body->addForce(clone.transform().forward() * entry.BulletSPD, ForceMode::Force);
  // With BulletTinggi 100, mass 2 and a 0.02 s step, this adds 100 / 2 * 0.02 = 1 unit of speed
  // along the clone's own up axis.
  body->addForce(clone.transform().up() * entry.BulletTinggi, ForceMode::Force);
}

}  // namespace game
