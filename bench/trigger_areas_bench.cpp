// Trigger areas that the pastry does not touch should cost (almost)
// nothing: one physics step of a level with 1,000 event areas, the pastry
// inside 10 of them, against the same step with only those 10.
//
// Both sides: a world stepped by `World::Frame` at one fixed step a frame; the
// pastry (tag "base", a dynamic box without gravity, at rest) inside 10
// overlapping trigger boxes, each with a timed `AreaEvent` whose dwell time
// never runs out, so each of the 10 takes a stay call per step.
// BM_TriggerAreas1000: 990 more such areas on a grid far from the pastry.
// BM_TriggerAreas10: those 10 alone.
// Building the worlds is not timed.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/physics/physics_components.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"
#include "game/pastry/area_event.hpp"
#include "support/ratio.hpp"

namespace {

constexpr float kStep = 0.02f;
constexpr int kTouched = 10;

void AddArea(engine::World& world, engine::Vector3 at) {
  engine::GameObject* o = world.CreateGameObject("Area");
  o->transform().SetPosition(at);
  auto* box = o->AddComponent<engine::BoxCollider>();
  box->isTrigger = true;
  box->size = {2, 2, 2};
  auto* area = o->AddComponent<Oskavel::TumboKruffel::AreaEvent>();
  area->timedTrigger = true;
  area->timeToTrigger = 1e9f;
}

std::unique_ptr<engine::World> MakeLevel(int areas) {
  auto world = std::make_unique<engine::World>(engine::WorldSettings{.fixedDeltaTime = kStep});
  engine::GameObject* pastry = world->CreateGameObject("Pastry");
  pastry->tag = "base";
  pastry->AddComponent<engine::BoxCollider>();
  pastry->AddComponent<engine::Rigidbody>()->useGravity = false;
  for (int i = 0; i < kTouched; ++i) AddArea(*world, {0.05f * static_cast<float>(i), 0, 0});
  // The others on a grid 4 m apart, from 20 m away.
  for (int i = kTouched; i < areas; ++i) {
    AddArea(*world, {20.0f + 4.0f * static_cast<float>(i % 32), 0, 4.0f * static_cast<float>(i / 32)});
  }
  for (int i = 0; i < 5; ++i) world->Frame(kStep);  // starts and the entries
  return world;
}

// Out of line so that instruction counters can select the timed frames
// (valgrind --tool=callgrind --toggle-collect='*TimedFrame*').
[[gnu::noinline]] void TimedFrame(engine::World& world) { world.Frame(kStep); }

void StepLevel(benchmark::State& state, int areas) {
  std::unique_ptr<engine::World> world = MakeLevel(areas);
  for (auto _ : state) TimedFrame(*world);
}

void BM_TriggerAreas1000(benchmark::State& state) { StepLevel(state, 1000); }
void BM_TriggerAreas10(benchmark::State& state) { StepLevel(state, kTouched); }
BENCHMARK(BM_TriggerAreas1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TriggerAreas10)->Unit(benchmark::kMicrosecond);

TUMBO_RATIO(trigger_areas_1000_over_10, "BM_TriggerAreas1000", "BM_TriggerAreas10", "<=", 2);

}  // namespace
