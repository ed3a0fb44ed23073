// The runner's per-frame walk over many tasks against two baselines over the
// same objects: a plain loop calling the same tasks, and a loop of plain
// virtual calls, one indirect call per task.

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

/// What the virtual-call baseline calls through.
struct Task {
  virtual ~Task() = default;
  virtual bool Step() = 0;
};

/// A second kind of task, never walked: with only one kind the compiler
/// would compare against it and inline the call, which a walk over tasks of
/// many kinds cannot.
struct Idle : Task {
  bool Step() override { return false; }
};

/// The runner's tasks call `Tick`; the virtual baseline calls `Step`, which
/// does the same.
struct Counter : Task {
  long ticks = 0;
  bool Tick() {
    ++ticks;
    return true;
  }
  bool Step() override { return Tick(); }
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

// The frame's routine phase: the runner's dispatch walks every registered
// task.
void BM_RunnerWalk(benchmark::State& state) {
  Registered& r = Registered::Get();
  // Only the frame phases the walk needs: the clock and the routine phase.
  for (auto _ : state) {
    r.world.clock().BeginFrame(0.016f);
    r.world.routines().RunFramePhase();
  }
  benchmark::DoNotOptimize(r.counters.front().ticks);
}

// Each task called through its `Poolable`, as the runner calls it, without
// the runner's bookkeeping.
void BM_PlainLoop(benchmark::State& state) {
  Registered& r = Registered::Get();
  const std::vector<Poolable>& tasks = CoroutineHolder::enumerators();
  for (auto _ : state) {
    for (const Poolable& task : tasks) benchmark::DoNotOptimize(task());
  }
  benchmark::DoNotOptimize(r.counters.front().ticks);
}

// Each of the same counters called through its base, in registration order:
// the least a walk over objects of many kinds can do.
void BM_VirtualCalls(benchmark::State& state) {
  Registered& r = Registered::Get();
  std::vector<Task*> tasks;
  for (Counter& c : r.counters) tasks.push_back(&c);
  Idle idle;
  benchmark::DoNotOptimize(&idle);
  benchmark::DoNotOptimize(tasks.data());
  for (auto _ : state) {
    for (Task* task : tasks) benchmark::DoNotOptimize(task->Step());
  }
  benchmark::DoNotOptimize(r.counters.front().ticks);
}

}  // namespace

BENCHMARK(BM_RunnerWalk)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VirtualCalls)->Unit(benchmark::kMicrosecond);
// The walk against calling the same tasks through their `Poolable`s.
TUMBO_RATIO(runner_walk, "BM_RunnerWalk", "BM_PlainLoop", "<=", 1.3);
// The walk against one indirect call per task. Besides that call the walk
// reads each task's slot and stored operation and checks that the list did
// not change; 1.5 lets that bookkeeping cost half as much as the call.
TUMBO_RATIO(runner_walk_over_virtual, "BM_RunnerWalk", "BM_VirtualCalls", "<=", 1.5);
