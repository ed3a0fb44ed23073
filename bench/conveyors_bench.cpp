// 100 conveyor belts each carrying one body, one frame per iteration,
// against a plain loop that moves the same bodies the same way.
//
// Both sides build the same world: 100 trigger volumes in a row, each with
// one floating body tagged "base" inside (no gravity, so every body stays
// in its volume), and run `World::Frame` with one physics step a frame: the
// step, the 100 trigger stays and their call-backs, the frame's updates.
// BM_Belts100: every volume has a `Belt` that carries its body towards its
// end point (the body's world position, moved directly, once per frame).
// BM_PlainLoop100: the volumes have no belt; one component's Update makes
// the same move (`Transform::SetPosition` of `MoveTowards` at the belts'
// speed) for each body in a plain loop over a list it was given.
// Building the worlds is not timed.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/physics/physics_components.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"
#include "game/mechanisms/belt.hpp"
#include "support/ratio.hpp"

namespace {

constexpr int kBelts = 100;
constexpr float kFrame = 0.02f;
// Units per second; a body reaches its end point, inside its volume, after
// 7,500 frames.
constexpr float kSpeed = 0.01f;

/// Moves each body towards its end point as a belt would.
class PlainCarrier : public engine::MonoBehaviour {
 public:
  std::vector<engine::Transform*> bodies;
  std::vector<engine::Vector3> ends;
  void Update() override {
    const float step = kSpeed * engine::Time::deltaTime();
    for (size_t i = 0; i < bodies.size(); ++i) {
      engine::Transform& t = *bodies[i];
      t.SetPosition(engine::MoveTowards(t.position(), ends[i], step));
    }
  }
};

struct Scene {
  std::unique_ptr<engine::World> world;
  std::vector<engine::Transform*> bodies;
  std::vector<engine::Vector3> starts;
};

Scene Build(bool belts) {
  Scene s;
  engine::WorldSettings settings;
  settings.fixedDeltaTime = kFrame;
  s.world = std::make_unique<engine::World>(settings);
  engine::World& w = *s.world;
  PlainCarrier* plain = belts ? nullptr : w.CreateGameObject("Carrier")->AddComponent<PlainCarrier>();
  for (int i = 0; i < kBelts; ++i) {
    const engine::Vector3 at{static_cast<float>(i % 10) * 6, 0, static_cast<float>(i / 10) * 6};
    engine::GameObject* end = w.CreateGameObject("End");
    end->transform().SetPosition(at + engine::Vector3{1.5f, 0, 0});
    engine::GameObject* volume = w.CreateGameObject("Belt");
    volume->transform().SetPosition(at);
    auto* box = volume->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = {4, 2, 2};
    engine::GameObject* body = w.CreateGameObject("Body");
    body->tag = "base";
    body->transform().SetPosition(at);
    s.bodies.push_back(&body->transform());
    s.starts.push_back(at);
    body->AddComponent<engine::BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    body->AddComponent<engine::Rigidbody>()->useGravity = false;
    if (belts) {
      auto* belt = volume->AddComponent<Oskavel::TumboKruffel::Belt>();
      belt->endPoint = &end->transform();
      belt->initialSpeed = kSpeed;
    } else {
      plain->bodies.push_back(&body->transform());
      plain->ends.push_back(end->transform().position());
    }
  }
  for (int i = 0; i < 5; ++i) w.Frame(kFrame);  // starts, entries
  return s;
}

void RunFrames(benchmark::State& state, bool belts) {
  Scene s = Build(belts);
  for (auto _ : state) s.world->Frame(kFrame);
  // Bodies carried off their start: every one, on both sides.
  int moved = 0;
  for (size_t i = 0; i < s.bodies.size(); ++i) moved += s.bodies[i]->position().x > s.starts[i].x ? 1 : 0;
  state.counters["moved"] = moved;
}

void BM_Belts100(benchmark::State& state) { RunFrames(state, true); }
void BM_PlainLoop100(benchmark::State& state) { RunFrames(state, false); }
BENCHMARK(BM_Belts100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainLoop100)->Unit(benchmark::kMicrosecond);

}  // namespace

TUMBO_RATIO(belts_100_over_plain_forces, "BM_Belts100", "BM_PlainLoop100", "<=", 1.5);
