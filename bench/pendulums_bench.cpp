// 1,000 pendulums stepped one frame per iteration, against a plain loop
// that computes the same angles.
//
// Both sides build the same world: 1,000 objects in a grid, nothing else,
// and run `World::Frame` (clock, an empty physics step, the update list,
// end of frame).
// BM_Pendulums1000: every object has a `Pendulum` swinging about z (speed 2,
// 45 degrees, no selectors); each frame each one computes its angle from the
// game clock, sets its object's world rotation and checks for the end of its
// swing.
// BM_PlainLoop1000: the objects have no pendulum; one component's Update
// does the same for each of them in a plain loop over arrays it was given
// (each one's speed and amplitude too, so the angle is computed per object):
// the angle, `Transform::SetRotation` of the same Euler angles, the same
// direction check and the last angle kept.
// Building the worlds is not timed.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"
#include "game/mechanisms/pendulum.hpp"
#include "support/ratio.hpp"

namespace {

constexpr int kPendulums = 1000;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kSpeed = 2;
constexpr float kMaxRotation = 45;

/// Swings each transform as a pendulum would.
class PlainSwings : public engine::MonoBehaviour {
 public:
  std::vector<engine::Transform*> transforms;
  std::vector<float> speed;
  std::vector<float> maxRotation;
  std::vector<float> lastChange;
  std::vector<char> forth;
  int peaks = 0;
  void Update() override {
    const float time = engine::Time::time();
    for (size_t i = 0; i < transforms.size(); ++i) {
      const float angle = maxRotation[i] * std::sin(time * speed[i]);
      transforms[i]->SetRotation(engine::Euler(0, 0, angle));
      if ((forth[i] != 0 && lastChange[i] > angle) || (forth[i] == 0 && lastChange[i] < angle)) {
        ++peaks;
        forth[i] = forth[i] != 0 ? 0 : 1;
      }
      lastChange[i] = angle;
    }
  }
};

struct Scene {
  std::unique_ptr<engine::World> world;
  std::vector<engine::Transform*> transforms;
};

Scene Build(bool pendulums) {
  Scene s;
  s.world = std::make_unique<engine::World>();
  engine::World& w = *s.world;
  PlainSwings* plain = pendulums ? nullptr : w.CreateGameObject("Swings")->AddComponent<PlainSwings>();
  for (int i = 0; i < kPendulums; ++i) {
    engine::GameObject* o = w.CreateGameObject("Pendulum");
    o->transform().SetPosition({static_cast<float>(i % 40), static_cast<float>(i / 40), 0});
    s.transforms.push_back(&o->transform());
    if (pendulums) {
      auto* p = o->AddComponent<Oskavel::TumboKruffel::Pendulum>();
      p->Z = true;
      p->speed = kSpeed;
      p->maxRotation = kMaxRotation;
    } else {
      plain->transforms.push_back(&o->transform());
      plain->speed.push_back(kSpeed);
      plain->maxRotation.push_back(kMaxRotation);
      plain->lastChange.push_back(0);
      plain->forth.push_back(1);
    }
  }
  for (int i = 0; i < 3; ++i) w.Frame(kFrame);  // starts
  return s;
}

void RunFrames(benchmark::State& state, bool pendulums) {
  Scene s = Build(pendulums);
  for (auto _ : state) s.world->Frame(kFrame);
  // Objects turned off their rest pose: every one, on both sides.
  int swung = 0;
  for (const engine::Transform* t : s.transforms) swung += std::abs(t->rotation().z) > 1e-4f ? 1 : 0;
  state.counters["swung"] = swung;
}

void BM_Pendulums1000(benchmark::State& state) { RunFrames(state, true); }
void BM_PlainLoop1000(benchmark::State& state) { RunFrames(state, false); }
BENCHMARK(BM_Pendulums1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainLoop1000)->Unit(benchmark::kMicrosecond);

}  // namespace

TUMBO_RATIO(pendulums_1000, "BM_Pendulums1000", "BM_PlainLoop1000", "<=", 1.5);
