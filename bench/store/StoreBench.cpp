// Costs of the saved progress store on the frame: one write (each is a committed WAL
// transaction), one read, and the worst single write over 10,000 while the background
// checkpointer runs as often as it can. The store lives under /tmp.
//
// Counters: p50/p99/max per write; over_2ms; max_unpreempted_us, the worst write during which the
// scheduler did not take the CPU away (on a shared machine preemption alone makes 4 ms "stalls");
// blocked, writes that waited on a lock or the disk, and blocked_over_2ms, those of them over
// 2 ms without preemption: a checkpoint stall would show there. checkpoint_ms -1 is the baseline
// without a checkpointer.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/SettingsStore.h"

using namespace hantu;
namespace fs = std::filesystem;

namespace {

class ScratchFolder {
 public:
  ScratchFolder() : path_("/tmp/hantu-store-bench-" + std::to_string(getpid())) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~ScratchFolder() { fs::remove_all(path_); }
  std::string file(const char* name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

const std::vector<std::string>& keys() {
  static const std::vector<std::string> k = [] {
    std::vector<std::string> v = {"duit", "score", "data_darah", "skinSkinPocong", "skill1"};
    for (int i = 0; i < 59; ++i) v.push_back("Tp_" + std::to_string(i));
    return v;
  }();
  return k;
}

// Per-write latencies, with whether the thread was preempted (an involuntary context switch:
// the machine's other work, not ours) or blocked (a voluntary one: waiting on a lock or the disk,
// which is what a checkpoint stall would look like) during the write.
struct Latencies {
  struct Sample {
    double us;
    bool preempted, blocked;
  };
  std::vector<Sample> samples;

  static std::pair<long, long> switches() {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return {u.ru_nivcsw, u.ru_nvcsw};
  }
  template <class F>
  void time(F&& write) {
    auto [inv0, vol0] = switches();
    auto t0 = std::chrono::steady_clock::now();
    write();
    auto t1 = std::chrono::steady_clock::now();
    auto [inv1, vol1] = switches();
    samples.push_back({std::chrono::duration<double, std::micro>(t1 - t0).count(), inv1 != inv0, vol1 != vol0});
  }
  void report(benchmark::State& state) {
    if (samples.empty()) return;
    std::vector<double> all, calm;  // calm: not preempted
    double blocked = 0, blockedOver2ms = 0;
    for (const Sample& s : samples) {
      all.push_back(s.us);
      if (!s.preempted) calm.push_back(s.us);
      blocked += s.blocked;
      blockedOver2ms += s.blocked && !s.preempted && s.us > 2000;
    }
    std::sort(all.begin(), all.end());
    std::sort(calm.begin(), calm.end());
    state.counters["p50_us"] = all[all.size() / 2];
    state.counters["p99_us"] = all[all.size() * 99 / 100];
    state.counters["max_us"] = all.back();
    state.counters["over_2ms"] = static_cast<double>(all.end() - std::upper_bound(all.begin(), all.end(), 2000.0));
    state.counters["max_unpreempted_us"] = calm.empty() ? 0 : calm.back();
    state.counters["blocked"] = blocked;
    state.counters["blocked_over_2ms"] = blockedOver2ms;
  }
};

// One setInt, as the game makes it: the default options (checkpoint at most once a second).
void BM_SetInt(benchmark::State& state) {
  ScratchFolder folder;
  auto store = SettingsStore::open(folder.file("progress.db"));
  const auto& k = keys();
  size_t i = 0;
  Latencies lat;
  for (auto _ : state) {
    lat.time([&] { store->setInt(k[i % k.size()], static_cast<int32_t>(i)); });
    ++i;
  }
  lat.report(state);
}
BENCHMARK(BM_SetInt)->Unit(benchmark::kMicrosecond);

void BM_SetString(benchmark::State& state) {
  ScratchFolder folder;
  auto store = SettingsStore::open(folder.file("progress.db"));
  const auto& k = keys();
  size_t i = 0;
  for (auto _ : state) store->setString(k[i++ % k.size()], "Mantap");
}
BENCHMARK(BM_SetString)->Unit(benchmark::kMicrosecond);

// The coin displays read "duit" every frame.
void BM_GetInt(benchmark::State& state) {
  ScratchFolder folder;
  auto store = SettingsStore::open(folder.file("progress.db"));
  for (const auto& key : keys()) store->setInt(key, 1);
  for (auto _ : state) benchmark::DoNotOptimize(store->getInt("duit"));
}
BENCHMARK(BM_GetInt)->Unit(benchmark::kMicrosecond);

// 10,000 writes with the checkpointer woken after every one (interval 0) or at the default
// interval: the worst single write shows whether a checkpoint ever stalls the writer.
void BM_WorstWriteOf10000(benchmark::State& state) {
  ScratchFolder folder;
  SettingsStore::Options options;
  options.checkpointInterval = std::chrono::milliseconds(state.range(0));
  auto store = SettingsStore::open(folder.file("progress.db"), options);
  const auto& k = keys();
  Latencies lat;
  for (auto _ : state) {
    for (int i = 0; i < 10000; ++i) {
      lat.time([&] { store->setInt(k[static_cast<size_t>(i) % k.size()], i); });
    }
  }
  lat.report(state);
}
BENCHMARK(BM_WorstWriteOf10000)->ArgName("checkpoint_ms")->Arg(-1)->Arg(0)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same with the writes spread out (one every 250 us, still far denser than the game's), so
// checkpoints catch up and the log starts over again and again: the restart's header sync must
// land on the checkpointer, not on a write.
void BM_WorstWriteOf10000Paced(benchmark::State& state) {
  ScratchFolder folder;
  SettingsStore::Options options;
  options.checkpointInterval = std::chrono::milliseconds(state.range(0));
  auto store = SettingsStore::open(folder.file("progress.db"), options);
  const auto& k = keys();
  Latencies lat;
  for (auto _ : state) {
    auto next = std::chrono::steady_clock::now();
    for (int i = 0; i < 10000; ++i) {
      next += std::chrono::microseconds(250);
      while (std::chrono::steady_clock::now() < next) {
      }
      lat.time([&] { store->setInt(k[static_cast<size_t>(i) % k.size()], i); });
    }
  }
  lat.report(state);
  state.counters["wal_kib"] = static_cast<double>(fs::file_size(folder.file("progress.db") + "-wal")) / 1024;
}
BENCHMARK(BM_WorstWriteOf10000Paced)->ArgName("checkpoint_ms")->Arg(-1)->Arg(0)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The game's pattern: a write now and then, each after the checkpointer has caught up, so
// each one would start the log over. Without the checkpointer's restart write each would pay a
// header sync (about 1 ms here); with it none does.
void BM_SparseWrites(benchmark::State& state) {
  ScratchFolder folder;
  SettingsStore::Options options;
  options.checkpointInterval = std::chrono::milliseconds(state.range(0));
  auto store = SettingsStore::open(folder.file("progress.db"), options);
  Latencies lat;
  for (auto _ : state) {
    for (int i = 0; i < 200; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      lat.time([&] { store->setInt("duit", i); });
    }
  }
  lat.report(state);
}
BENCHMARK(BM_SparseWrites)->ArgName("checkpoint_ms")->Arg(-1)->Arg(5)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
