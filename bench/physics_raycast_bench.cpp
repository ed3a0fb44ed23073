// A ray cast among 10,000 static colliders against the same among 1,000: the
// broadphase keeps the cost from growing with the count.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/physics/physics_scene.hpp"
#include "support/ratio.hpp"

namespace {

// Unit boxes on a grid in the XZ plane, one per 3 m, with a sphere above
// every other one; rays go straight down onto a cell in the middle.
std::unique_ptr<engine::PhysicsScene> Field(int count) {
  auto scene = std::make_unique<engine::PhysicsScene>();
  int side = 1;
  while (side * side < count) ++side;
  for (int i = 0; i < count; ++i) {
    const engine::Vector3 at{(i % side) * 3.0f, 0, (i / side) * 3.0f};
    if (i % 2 == 0) {
      (void)scene->CreateCollider({.shape = engine::ShapeType::Box, .position = at});
    } else {
      (void)scene->CreateCollider(
          {.shape = engine::ShapeType::Sphere, .position = at + engine::Vector3{0, 1, 0}});
    }
  }
  return scene;
}

void Raycast(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const auto scene = Field(count);
  int side = 1;
  while (side * side < count) ++side;
  const float middle = (side / 2) * 3.0f;
  int i = 0;
  for (auto _ : state) {
    const engine::Vector3 origin{middle + (i++ % 7) * 0.1f, 10, middle};
    benchmark::DoNotOptimize(scene->Raycast(origin, {0, -1, 0}));
  }
}

void BM_Raycast1000(benchmark::State& state) { Raycast(state); }
void BM_Raycast10000(benchmark::State& state) { Raycast(state); }
BENCHMARK(BM_Raycast1000)->Arg(1000);
BENCHMARK(BM_Raycast10000)->Arg(10000);

}  // namespace

TUMBO_RATIO(raycast_10000_vs_1000, "BM_Raycast10000/10000", "BM_Raycast1000/1000", "<=", 3.0);
