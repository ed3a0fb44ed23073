// A press dispatched by the touch manager among many touchable colliders
// against one ray cast among the same colliders.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"
#include "game/contraptions/push_emitter.hpp"
#include "support/ratio.hpp"
#include "toolkit/touch/touch_event_manager.hpp"

namespace {

// Compares a full press dispatch with a bare physics ray cast over the same grid of 10,000 box
// colliders. Field builds the world, the camera, the touchables and the manager, then runs one
// frame and stores one ray near the screen's centre. Both benchmarks build their own Field outside
// the timed loop and reuse that ray, so computing it from a screen point is not timed.
constexpr int kSide = 100;  // kSide × kSide touchables

/// Opens the manager's press step to the benchmark.
class PressBench : public Oskavel::Tools::TouchEventManager {
 public:
  using TouchEventManager::PointerDown;
};

struct Field {
  Field() : world({.contentRoot = std::filesystem::temp_directory_path()}) {
    engine::Screen::SetSize(1280, 720);
    engine::GameObject* eye = world.CreateGameObject("Main Camera");
    eye->tag = "MainCamera";
    eye->transform().SetPosition({0, 0, -10});
    camera = eye->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 60;
    for (int i = 0; i < kSide * kSide; ++i) {
      engine::GameObject* o = world.CreateGameObject("Button");
      // The remainder picks the column and the quotient the row, both shifted by 50: i = 5050
      // gives column 50 and row 50, hence the origin, while the whole grid runs from -55 to 53.9
      // on each axis.
      o->transform().SetPosition({(i % kSide - kSide / 2) * 1.1f, (i / kSide - kSide / 2) * 1.1f, 0});
      o->AddComponent<engine::BoxCollider>();
      o->AddComponent<Oskavel::TumboKruffel::Push_Emitter>();
    }
    engine::GameObject* m = world.CreateGameObject("Touch");
    // Kept inactive until range is set, so the manager is never active with another range.
    m->SetActive(false);
    manager = m->AddComponent<PressBench>();
    manager->range = Oskavel::Tools::TouchEventManager::TouchRange::Dimension_3;
    m->SetActive(true);
    world.Frame(0.02f);
    ray = camera->ScreenPointToRay({641, 361, 0});
  }
  engine::World world;
  engine::Camera* camera = nullptr;
  PressBench* manager = nullptr;
  engine::Ray ray;
};

void BM_PressDispatch(benchmark::State& state) {
  Field field;
  for (auto _ : state) {
    // Built anew for each press, so no hit from the last iteration carries over.
    Oskavel::Tools::PointerData press({641, 361}, Oskavel::Tools::PointerData::TypeEvent::Press, 0);
    press.Ray = field.ray;
    field.manager->PointerDown(press);
    benchmark::DoNotOptimize(press.HitPosition);
  }
}

void BM_SingleRaycast(benchmark::State& state) {
  Field field;
  for (auto _ : state) {
    engine::RaycastHit hit;
    benchmark::DoNotOptimize(engine::Physics::Raycast(field.ray.origin, field.ray.direction, hit));
    benchmark::DoNotOptimize(hit.point);
  }
}

}  // namespace

BENCHMARK(BM_PressDispatch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SingleRaycast)->Unit(benchmark::kMicrosecond);
TUMBO_RATIO(press_dispatch, "BM_PressDispatch", "BM_SingleRaycast", "<=", 2.0);
