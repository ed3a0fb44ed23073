// Live players stepped on the runner against a plain loop calling the same
// per-frame functions; a selector playing one container against the
// controller's own play.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/routines/routine_scheduler.hpp"
#include "engine/scene/world.hpp"
#include "support/ratio.hpp"
#include "toolkit/playback/controller.hpp"
#include "toolkit/playback/selector.hpp"

namespace {

using Oskavel::Tools::Selector;

constexpr int kPlayers = 10000;

class TonePlayer : public Oskavel::Tools::PlayerOf<float> {
 public:
  [[nodiscard]] float Lifetime() const override { return lifetime; }
  [[nodiscard]] bool ReleaseCondition() override { return lifetime <= 0; }
  void Releasing() override {}
  void Updating() override { elements += 0.5f; }
  void Pausing() override {}
  void Resuming() override {}

 protected:
  void SetLifetime(float value) override { lifetime = value; }
};

struct Tone : Oskavel::Tools::Container<TonePlayer> {
  std::shared_ptr<TonePlayer> Play(engine::Transform&) override {
    auto p = std::make_shared<TonePlayer>();
    p->lifetime = 0;  // ends at its first step
    p->Hold();
    return p;
  }
};

class ToneController : public Oskavel::Tools::ControllerOf<Tone, TonePlayer> {};

/// Live players registered on a runner; both benchmarks step these same
/// objects, so they differ only in how the steps are called.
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
};

void BM_PlayersOnRunner(benchmark::State& state) {
  LivePlayers live;
  // The frame phases that step players: the clock and the routine phase.
  for (auto _ : state) {
    live.world.clock().BeginFrame(0.016f);
    live.world.routines().RunFramePhase();
  }
  benchmark::DoNotOptimize(live.players.front()->elements);
}

void BM_PlayersPlainLoop(benchmark::State& state) {
  LivePlayers live;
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

struct Bench {
  engine::World world{{.contentRoot = std::filesystem::temp_directory_path()}};
  ToneController* controller = nullptr;
  Bench() {
    controller = world.CreateGameObject("Speaker")->AddComponent<ToneController>();
    Tone tone;
    tone.name.value = "tone";
    controller->resources.push_back(tone);
  }
};

void BM_SelectorPlay(benchmark::State& state) {
  Bench b;
  Selector s;
  s.controller = b.controller;
  s.selectedValues.push_back({"tone", Selector::PlayType::Play});
  int n = 0;
  for (auto _ : state) {
    s.Fire();
    if (++n % 1000 == 0) b.world.Frame(0.016f);  // lets the players end
  }
}

void BM_ControllerPlay(benchmark::State& state) {
  Bench b;
  Oskavel::Tools::Controller& c = *b.controller;
  const std::string id = "tone";
  int n = 0;
  for (auto _ : state) {
    c.Play(id);
    if (++n % 1000 == 0) b.world.Frame(0.016f);
  }
}

}  // namespace

BENCHMARK(BM_PlayersOnRunner)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayersPlainLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SelectorPlay)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_ControllerPlay)->Unit(benchmark::kNanosecond);
TUMBO_RATIO(players_on_runner, "BM_PlayersOnRunner", "BM_PlayersPlainLoop", "<=", 1.3);
TUMBO_RATIO(selector_play, "BM_SelectorPlay", "BM_ControllerPlay", "<=", 2.0);
