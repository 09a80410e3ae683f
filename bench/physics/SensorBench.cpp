// Sensor pulses over the 500-capsule crowd with 100 trigger zones, by number of sensors and
// range: capsules stand 2 m apart, so a range of 2 finds about 6 objects (the ground, the
// sensor's own capsule and its neighbours), 4 about 17, 8 about 60.
#include <benchmark/benchmark.h>

#include <cmath>

#include "BenchScene.h"
#include "platform/physics/VolumeSensor.h"

using namespace hantu;
using namespace hantu::bench;

namespace {

constexpr int kBodies = 500;

// `count` sensors on eyes spread evenly over the crowd (two per body at 1,000).
std::vector<VolumeSensor*> addSensors(World& world, const Crowd& crowd, int count, float range, bool eachFrame) {
  std::vector<VolumeSensor*> sensors;
  const int bodies = int(crowd.bodies.size());
  for (int k = 0; k < count; ++k) {
    int body = (k * bodies) / count + (bodies / count) / 2;
    SceneObject& eye = world.createObject("Eye", &crowd.bodies[size_t(body)]->transform());
    auto& s = eye.addComponent<VolumeSensor>();
    s.pulseEachFrame = eachFrame;
    s.sensorRange = range;
    s.detectTags = {"Untagged"};
    sensors.push_back(&s);
  }
  return sensors;
}

// Every sensor pulses once per iteration, as in a frame; the time per iteration should grow
// in step with the number of sensors.
void BM_SensorPulses(benchmark::State& state, float range) {
  World world;
  Crowd crowd = buildCrowd(world, kBodies, 100);
  const int count = int(state.range(0));
  std::vector<VolumeSensor*> sensors = addSensors(world, crowd, count, range, false);
  for (int i = 0; i < 300; ++i) world.step(0.02f);
  size_t found = 0;
  for (auto _ : state) {
    for (VolumeSensor* s : sensors) {
      s->pulse();
      found += s->detections().size();
    }
  }
  state.SetComplexityN(count);
  state.counters["found/pulse"] = double(found) / double(state.iterations() * sensors.size());
  // Seconds per 1,000 pulses, whatever the number of sensors.
  state.counters["per1000"] = benchmark::Counter(double(state.iterations()) * double(count) / 1000.0,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(BM_SensorPulses, range2, 2.0f)
    ->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(BM_SensorPulses, range4, 4.0f)
    ->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(BM_SensorPulses, range8, 8.0f)
    ->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

// One sensor pulsing 1,000 times in place (the player's sensor, its neighbourhood in cache).
void BM_OneSensorThousandPulses(benchmark::State& state) {
  World world;
  Crowd crowd = buildCrowd(world, kBodies, 100);
  SceneObject& eye = world.createObject("Eye", &crowd.bodies[250]->transform());
  auto& sensor = eye.addComponent<VolumeSensor>();
  sensor.pulseEachFrame = false;
  sensor.sensorRange = float(state.range(0));
  for (int i = 0; i < 300; ++i) world.step(0.02f);
  size_t found = 0;
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      sensor.pulse();
      found += sensor.detections().size();
    }
  }
  state.counters["found/pulse"] = double(found) / double(state.iterations() * 1000);
}
BENCHMARK(BM_OneSensorThousandPulses)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);

// Whole frames of the walking crowd with sensors pulsing each frame at range 4: the physics
// step, whatever the sensors need kept up to date after it, and the pulses. Compare with the
// walking crowd in bench_physics for the step alone.
void BM_WalkingCrowdFrames(benchmark::State& state) {
  World world;
  Crowd crowd = buildCrowd(world, kBodies, 100);
  std::vector<VolumeSensor*> sensors = addSensors(world, crowd, int(state.range(0)), 4, true);
  for (int i = 0; i < 300; ++i) world.step(0.02f);
  int frame = 0;
  for (auto _ : state) {
    float a = float(frame++) * 0.05f;
    for (size_t i = 0; i < crowd.bodies.size(); ++i) {
      Rigidbody* rb = crowd.bodies[i];
      float phase = a + float(i);
      rb->setVelocity({std::cos(phase) * 1.5f, rb->velocity().y, std::sin(phase) * 1.5f});
    }
    world.step(0.02f);
  }
  size_t found = 0;
  for (VolumeSensor* s : sensors) found += s->detections().size();
  if (!sensors.empty()) state.counters["found/pulse"] = double(found) / double(sensors.size());
}
BENCHMARK(BM_WalkingCrowdFrames)->ArgName("sensors")->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
