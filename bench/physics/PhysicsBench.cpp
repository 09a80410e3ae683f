// Physics step cost: a settled crowd (bodies asleep, as most of a level is most of the time),
// a walking crowd (every body driven each step, as the player and chasing enemies are), and
// the same settled scene in plain Bullet for reference.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>

#include "BenchScene.h"
#include "platform/physics/PhysicsWorld.h"

using namespace hantu;
using namespace hantu::bench;

namespace {

// Times single physics steps of a capsule crowd, in the project's World and in Bullet alone. Each
// benchmark builds its scene and steps it 300 times before the timed loop. The World runs use
// buildCrowd, while the Bullet run repeats its grid, sizes and zone stride by hand, so a change to
// one scene must be made in the other to keep them comparable.
constexpr float kStep = 0.02f;
// 6 s of simulated time: the capsules start 0.1 m above the ground, and Bullet by default lets a
// body sleep after 2 s of near rest.
constexpr int kSettleSteps = 300;

void BM_StepSettledCrowd(benchmark::State& state) {
  World world;
  const int bodies = int(state.range(0));
  Crowd crowd = buildCrowd(world, bodies, bodies / 5);
  for (int i = 0; i < kSettleSteps; ++i) world.step(kStep);
  for (auto _ : state) world.step(kStep);
  state.SetComplexityN(bodies);
  // Counted after the timed loop; a number well above zero means the run did not time a sleeping
  // crowd.
  int awake = 0;
  for (Rigidbody* rb : crowd.bodies) awake += !rb->isSleeping();
  state.counters["awake"] = awake;
}
BENCHMARK(BM_StepSettledCrowd)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

void BM_StepWalkingCrowd(benchmark::State& state) {
  World world;
  const int bodies = int(state.range(0));
  Crowd crowd = buildCrowd(world, bodies, bodies / 5);
  for (int i = 0; i < kSettleSteps; ++i) world.step(kStep);
  int frame = 0;
  for (auto _ : state) {
    // Each body walks a small circle, so it never sleeps and keeps entering and leaving zones.
    float a = float(frame++) * 0.05f;
    for (size_t i = 0; i < crowd.bodies.size(); ++i) {
      Rigidbody* rb = crowd.bodies[i];
      // The angle grows 0.05 rad per 0.02 s step, or 2.5 rad/s, so 1.5 m/s makes a circle of 0.6 m
      // radius. The index sets neighbours in a row one radian apart.
      float phase = a + float(i);
      // Keeps the vertical speed, since writing 0 would undo gravity at each step.
      rb->setVelocity({std::cos(phase) * 1.5f, rb->velocity().y, std::sin(phase) * 1.5f});
    }
    world.step(kStep);
  }
  state.SetComplexityN(bodies);
}
BENCHMARK(BM_StepWalkingCrowd)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

// The 500-capsule, 100-trigger scene in Bullet alone, for reference: default settings,
// triggers as no-response objects, every step scanning the manifolds as a contact report
// would. Argument 1 drives every body as the walking crowd does.
void BM_BareBulletCrowd(benchmark::State& state) {
  const bool walking = state.range(0) != 0;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld bullet(&dispatcher, &broadphase, &solver, &config);
  bullet.setGravity(btVector3(0, -9.81f, 0));
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<btRigidBody*> crowd;
  const int bodies = 500, side = gridSide(bodies);
  const float half = side * gridSpacing() * 0.5f;
  // Bullet takes half extents: with 23 bodies a side, half is 23, and 28 here gives the 56 m slab
  // of buildCrowd.
  shapes.push_back(std::make_unique<btBoxShape>(btVector3(half + 5, 0.5f, half + 5)));
  auto ground = std::make_unique<btRigidBody>(0, nullptr, shapes.back().get());
  ground->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
  bullet.addRigidBody(ground.get());
  objects.push_back(std::move(ground));
  // Bullet's capsule height leaves out the caps: 1.2 + 2 x 0.3 is 1.8 m in all.
  shapes.push_back(std::make_unique<btCapsuleShape>(0.3f, 1.2f));
  btCollisionShape* capsule = shapes.back().get();
  btVector3 inertia;
  capsule->calculateLocalInertia(1, inertia);
  for (int i = 0; i < bodies; ++i) {
    auto body = std::make_unique<btRigidBody>(1, nullptr, capsule, inertia);
    body->setWorldTransform(btTransform(btQuaternion::getIdentity(),
                                        btVector3((i % side) * gridSpacing() - half, 1, (i / side) * gridSpacing() - half)));
    body->setAngularFactor(btVector3(0, 1, 0));
    bullet.addRigidBody(body.get());
    crowd.push_back(body.get());
    objects.push_back(std::move(body));
  }
  shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.75f, 1, 0.75f)));
  for (int i = 0; i < 100; ++i) {
    auto zone = std::make_unique<btCollisionObject>();
    zone->setCollisionShape(shapes.back().get());
    zone->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // 37 and 500 share no factor, so the 100 zones land in different cells: 13 gives 481, 14 wraps
    // to 18.
    int cell = (i * 37) % bodies;
    zone->setWorldTransform(btTransform(btQuaternion::getIdentity(),
                                        btVector3((cell % side) * gridSpacing() - half + 0.5f, 1, (cell / side) * gridSpacing() - half)));
    bullet.addCollisionObject(zone.get());
    objects.push_back(std::move(zone));
  }
  // A fixed step equal to the time passed in makes each call run exactly one substep.
  for (int i = 0; i < kSettleSteps; ++i) bullet.stepSimulation(kStep, 1, kStep);
  int touching = 0, frame = 0;
  for (auto _ : state) {
    if (walking) {
      float a = float(frame++) * 0.05f;
      for (size_t i = 0; i < crowd.size(); ++i) {
        float phase = a + float(i);
        btVector3 v = crowd[i]->getLinearVelocity();
        crowd[i]->setLinearVelocity(btVector3(std::cos(phase) * 1.5f, v.y(), std::sin(phase) * 1.5f));
        // Setting a velocity does not wake a sleeping Bullet body, so without this the settled
        // crowd would stay put.
        crowd[i]->activate(true);
      }
    }
    bullet.stepSimulation(kStep, 1, kStep);
    // A manifold can outlive its contact points while the bounding boxes overlap, so only those
    // with points count.
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) touching += dispatcher.getManifoldByIndexInternal(m)->getNumContacts() > 0;
  }
  benchmark::DoNotOptimize(touching);
  int awake = 0;
  for (btRigidBody* b : crowd) awake += b->isActive();
  state.counters["awake"] = awake;
  // The objects are declared after the world and so destroyed before it; they must leave it first,
  // or its destructor would touch freed memory.
  for (auto& o : objects) bullet.removeCollisionObject(o.get());
}
BENCHMARK(BM_BareBulletCrowd)->ArgName("walking")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
