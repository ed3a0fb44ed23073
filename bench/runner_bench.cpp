// The runner's per-frame walk over many tasks against a plain loop calling
// the same tasks.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/routines/routine_scheduler.hpp"
#include "engine/scene/world.hpp"
#include "support/ratio.hpp"
#include "toolkit/core/coroutine_holder.hpp"

namespace {

using Oskavel::Tools::CoroutineHolder;
using Oskavel::Tools::Poolable;

constexpr int kTasks = 100000;

struct Counter {
  long ticks = 0;
  bool Tick() {
    ++ticks;
    return true;
  }
};

/// The tasks registered on a runner; both benchmarks call these same tasks
/// (made once and kept to the end of the program), so they differ only in
/// the walk.
struct Registered {
  engine::World world{{.contentRoot = std::filesystem::temp_directory_path()}};
  std::vector<Counter> counters = std::vector<Counter>(kTasks);
  Registered() {
    for (Counter& c : counters) CoroutineHolder::HoldPoolable(Poolable(&c, &Counter::Tick));
    world.Frame(0.016f);
  }
  static Registered& Get() {
    static Registered& registered = *new Registered;
    return registered;
  }
};

void BM_RunnerWalk(benchmark::State& state) {
  Registered& r = Registered::Get();
  // Only the frame phases the walk needs: the clock and the routine phase.
  for (auto _ : state) {
    r.world.clock().BeginFrame(0.016f);
    r.world.routines().RunFramePhase();
  }
  benchmark::DoNotOptimize(r.counters.front().ticks);
}

void BM_PlainLoop(benchmark::State& state) {
  Registered& r = Registered::Get();
  const std::vector<Poolable>& tasks = CoroutineHolder::enumerators();
  for (auto _ : state) {
    for (const Poolable& task : tasks) benchmark::DoNotOptimize(task());
  }
  benchmark::DoNotOptimize(r.counters.front().ticks);
}

}  // namespace

BENCHMARK(BM_RunnerWalk)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMicrosecond);
TUMBO_RATIO(runner_walk, "BM_RunnerWalk", "BM_PlainLoop", "<=", 1.3);
