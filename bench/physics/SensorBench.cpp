// 1,000 sensor pulses over the 500-capsule crowd (two sensors per body), by range: capsules
// stand 2 m apart, so a range of 2 finds about 4 objects, 4 about 17, 8 about 60.
#include <benchmark/benchmark.h>

#include "BenchScene.h"
#include "platform/services/VolumeSensor.h"

using namespace hantu;
using namespace hantu::bench;

namespace {

void BM_ThousandSensorPulses(benchmark::State& state) {
  World world;
  Crowd crowd = buildCrowd(world, 500, 100);
  std::vector<VolumeSensor*> sensors;
  for (Rigidbody* rb : crowd.bodies) {
    for (int k = 0; k < 2; ++k) {
      SceneObject& eye = world.createObject("Eye", &rb->transform());
      auto& s = eye.addComponent<VolumeSensor>();
      s.pulseEachFrame = false;
      s.sensorRange = float(state.range(0));
      s.detectTags = {"Untagged"};
      sensors.push_back(&s);
    }
  }
  for (int i = 0; i < 300; ++i) world.step(0.02f);
  size_t found = 0;
  for (auto _ : state) {
    for (VolumeSensor* s : sensors) {
      s->pulse();
      found += s->detections().size();
    }
  }
  state.counters["pulses"] = double(sensors.size());
  state.counters["found/pulse"] = double(found) / double(state.iterations() * sensors.size());
}
BENCHMARK(BM_ThousandSensorPulses)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// One sensor pulsing 1,000 times in place (the player's sensor, its neighbourhood in cache).
void BM_OneSensorThousandPulses(benchmark::State& state) {
  World world;
  Crowd crowd = buildCrowd(world, 500, 100);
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

}  // namespace
