// Live players stepped on the runner against a plain loop calling the same
// per-frame functions.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/routines/routine_scheduler.hpp"
#include "engine/scene/world.hpp"
#include "support/ratio.hpp"
#include "support/tone_player.hpp"

namespace {

using bench::TonePlayer;

constexpr int kPlayers = 10000;

/// Live players registered on a runner; both benchmarks step these same
/// objects (made once and kept to the end of the program), so they differ
/// only in how the steps are called.
struct LivePlayers {
  engine::World world{{.contentRoot = std::filesystem::temp_directory_path()}};
  std::vector<std::shared_ptr<TonePlayer>> players;
  LivePlayers() {
    for (int i = 0; i < kPlayers; ++i) {
      auto p = std::make_shared<TonePlayer>();
      p->lifetime = 1e9f;
      p->Hold();
      players.push_back(p);
    }
    world.Frame(0.016f);
  }
  static LivePlayers& Get() {
    static LivePlayers& live = *new LivePlayers;
    return live;
  }
};

void BM_PlayersOnRunner(benchmark::State& state) {
  LivePlayers& live = LivePlayers::Get();
  // The frame phases that step players: the clock and the routine phase.
  for (auto _ : state) {
    live.world.clock().BeginFrame(0.016f);
    live.world.routines().RunFramePhase();
  }
  benchmark::DoNotOptimize(live.players.front()->elements);
}

void BM_PlayersPlainLoop(benchmark::State& state) {
  LivePlayers& live = LivePlayers::Get();
  // Called through the base, as the runner's step calls them.
  std::vector<Oskavel::Tools::Player*> bases;
  for (const auto& p : live.players) bases.push_back(p.get());
  benchmark::DoNotOptimize(bases.data());
  for (auto _ : state) {
    for (Oskavel::Tools::Player* p : bases) {
      benchmark::DoNotOptimize(p);
      if (p->pause && !p->abort) continue;
      p->Updating();
      benchmark::DoNotOptimize(p->ReleaseCondition());
    }
  }
  benchmark::DoNotOptimize(live.players.front()->elements);
}

}  // namespace

BENCHMARK(BM_PlayersOnRunner)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayersPlainLoop)->Unit(benchmark::kMicrosecond);
TUMBO_RATIO(players_on_runner, "BM_PlayersOnRunner", "BM_PlayersPlainLoop", "<=", 1.3);
