// A rotary knob's drag record dispatched to 100 receivers, against calling
// the same 100 receivers' notification directly.
//
// Both sides build the same world: one knob and 100 `NobRotation_Receiver`s,
// each turning its own object by the knob's change, one drag per iteration.
// BM_KnobDrag100: `Nob_Emitter::OnDrag` with a drag record whose finger
// swings between two angles 5 degrees apart: the finger angle, the clamp,
// the knob's own turn, the value, then its receiver array in order.
// BM_DirectNotify100: a plain loop over the receivers' pointers calling
// `OnNotify` with the same value and change the knob sends.
// Building the world and the press are not timed.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/scene/world.hpp"
#include "game/contraptions/nob_emitter.hpp"
#include "game/contraptions/nob_receivers.hpp"
#include "support/ratio.hpp"

namespace {

using Oskavel::Tools::PointerData;
using Oskavel::TumboKruffel::Nob_Emitter;
using Oskavel::TumboKruffel::Nob_Receiver;
using Oskavel::TumboKruffel::NobRotation_Receiver;

constexpr int kReceivers = 100;
constexpr float kFrame = 1.0f / 60.0f;

struct Scene {
  std::unique_ptr<engine::World> world;
  Nob_Emitter* knob = nullptr;
  std::vector<NobRotation_Receiver*> receivers;
};

Scene Build() {
  Scene s;
  s.world = std::make_unique<engine::World>(engine::WorldSettings{});
  engine::World& w = *s.world;
  s.knob = w.CreateGameObject("Knob")->AddComponent<Nob_Emitter>();
  for (int i = 0; i < kReceivers; ++i) {
    auto* r = w.CreateGameObject("Lid")->AddComponent<NobRotation_Receiver>();
    r->axis = {0, 0, 1};
    r->degreePerNobValue = 1;
    s.receivers.push_back(r);
    s.knob->receivers.emplace_back(r);
  }
  s.knob->nobValue = 50;
  s.knob->handleOperationThreshold = 1e9f;  // no sound on either side
  w.Frame(kFrame);
  return s;
}

engine::Vector2 At(float degrees) {
  const float r = degrees / engine::kRad2Deg;
  return {100 * std::cos(r), 100 * std::sin(r)};
}

void BM_KnobDrag100(benchmark::State& state) {
  Scene s = Build();
  PointerData press(At(0), PointerData::TypeEvent::Press, 0);
  s.knob->OnPress(press);
  PointerData there(At(5), PointerData::TypeEvent::Drag, 0);
  PointerData back(At(0), PointerData::TypeEvent::Drag, 0);
  bool out = true;
  for (auto _ : state) {
    s.knob->OnDrag(out ? there : back);
    out = !out;
  }
  benchmark::DoNotOptimize(s.receivers.back()->transform().rotation());
}

void BM_DirectNotify100(benchmark::State& state) {
  Scene s = Build();
  const float change = 5 * kFrame;
  bool out = true;
  float value = 50;
  for (auto _ : state) {
    const float d = out ? -change : change;
    value += d;
    for (size_t i = 0; i < s.receivers.size(); ++i) s.receivers[i]->OnNotify(value, d);
    out = !out;
  }
  benchmark::DoNotOptimize(s.receivers.back()->transform().rotation());
}

BENCHMARK(BM_KnobDrag100);
BENCHMARK(BM_DirectNotify100);

}  // namespace

TUMBO_RATIO(knob_drag_100_receivers, "BM_KnobDrag100", "BM_DirectNotify100", "<=", 1.5);
