// Stepping 1,000 particle systems of 100 live particles each, against a
// plain loop that ages and moves the same particle arrays.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/particles/particle_simulation.hpp"
#include "engine/particles/particle_system.hpp"
#include "engine/scene/world.hpp"
#include "support/ratio.hpp"

namespace {

constexpr int kSystems = 1000;
constexpr int kParticles = 100;
constexpr float kDt = 1.0f / 60.0f;

// Systems that play out long-lived particles under gravity, emitting no more.
void MakeSystems(engine::World& world) {
  for (int i = 0; i < kSystems; ++i) {
    engine::GameObject* o = world.CreateGameObject("Fx");
    // Kept inactive until every field is set, so the system first becomes active with
    // `playOnAwake` already off and its particles come from `Emit`.
    o->SetActive(false);
    auto* ps = o->AddComponent<engine::ParticleSystem>();
    ps->main.playOnAwake = false;
    // No particle expires during a run: near 1e9 a float's spacing is 64, so taking off 1/60
    // rounds back to the same value.
    ps->main.startLifetime = 1e9f;
    ps->main.gravityModifier = 1;
    ps->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
    ps->shape.shapeType = engine::ParticleSystemShapeType::Sphere;
    o->SetActive(true);
    ps->Emit(kParticles);
  }
  world.Frame(kDt);
}

void BM_StepParticleSystems(benchmark::State& state) {
  engine::World world;
  MakeSystems(world);
  auto* simulation = world.GetSystem<engine::ParticleSimulation>();
  for (auto _ : state) {
    // Called directly rather than through `World::Frame`, which keeps the other frame phases out
    // of the timing.
    simulation->Render(world);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kSystems * kParticles);
}
BENCHMARK(BM_StepParticleSystems);

void BM_PlainParticleLoop(benchmark::State& state) {
  engine::World world;
  MakeSystems(world);
  std::vector<std::vector<engine::Particle>> arrays;
  for (const auto* ps : world.FindObjectsOfType<engine::ParticleSystem>()) {
    // Copies, so the loop works on plain arrays and leaves the systems' own particles alone.
    arrays.emplace_back(ps->particles().begin(), ps->particles().end());
  }
  const engine::Vector3 g{0, -9.81f, 0};
  for (auto _ : state) {
    for (std::vector<engine::Particle>& particles : arrays) {
      for (engine::Particle& p : particles) {
        p.remainingLifetime -= kDt;
        // An expired particle would be skipped but stay in its array.
        if (p.remainingLifetime <= 0) continue;
        // Velocity changes before position uses it: from rest, one step gives -0.1635 m/s and
        // moves the particle about -0.0027 m.
        p.velocity += g * kDt;
        p.position += p.velocity * kDt;
      }
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kSystems * kParticles);
}
BENCHMARK(BM_PlainParticleLoop);

}  // namespace

// Both names must match the registered benchmarks.
TUMBO_RATIO(particle_systems_step, "BM_StepParticleSystems", "BM_PlainParticleLoop", "<=", 2.0);
