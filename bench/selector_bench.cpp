// A selector playing one container against the controller's own play.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/scene/world.hpp"
#include "support/ratio.hpp"
#include "support/tone_player.hpp"
#include "toolkit/playback/controller.hpp"
#include "toolkit/playback/selector.hpp"

namespace {

using bench::TonePlayer;
using Oskavel::Tools::Selector;

// Measures what a selector adds to a controller's own play. Both benchmarks start the same
// zero-lifetime player by name in a world of their own, one through Fire and one straight through
// Play, and both run a world frame after every 1,000 plays.
struct Tone : Oskavel::Tools::Container<TonePlayer> {
  std::shared_ptr<TonePlayer> Play(engine::Transform&) override {
    auto p = std::make_shared<TonePlayer>();
    p->lifetime = 0;  // ends at its first step
    p->Hold();
    return p;
  }
};

class ToneController : public Oskavel::Tools::ControllerOf<Tone, TonePlayer> {};

struct Bench {
  engine::World world{{.contentRoot = std::filesystem::temp_directory_path()}};
  ToneController* controller = nullptr;
  Bench() {
    controller = world.CreateGameObject("Speaker")->AddComponent<ToneController>();
    Tone tone;
    // The selector's entry and the direct call both ask for this exact name.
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
    // Timed, as in the selector's loop, so both sides carry the same share of frame cost.
    if (++n % 1000 == 0) b.world.Frame(0.016f);
  }
}

}  // namespace

// Ratios divide times already scaled to each benchmark's unit, so both registrations must use the
// same one.
BENCHMARK(BM_SelectorPlay)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_ControllerPlay)->Unit(benchmark::kNanosecond);
TUMBO_RATIO(selector_play, "BM_SelectorPlay", "BM_ControllerPlay", "<=", 2.0);
