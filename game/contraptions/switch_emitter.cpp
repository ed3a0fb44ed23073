/*
 * Steps through a list of states at each press and broadcasts the active index. Receivers are
 * numbered at start before the first broadcast, so they can compare the index with their own id.
 * The viewer hears each change before the states do, and all live states are told, not just the
 * active one.
 */
#include "game/contraptions/switch_emitter.hpp"

#include "engine/core/error.hpp"
#include "engine/scene/component_type.hpp"

namespace Oskavel::TumboKruffel {

TUMBO_COMPONENT(Switch_Emitter, "Oskavel.TumboKruffel.Switch_Emitter");

void Switch_Emitter::Describe(engine::Fields<Switch_Emitter>& f) {
  f.Add("comportment", &Switch_Emitter::comportment)
      .Add("states", &Switch_Emitter::states)
      .Add("viewer", &Switch_Emitter::viewer)
      .Add("defaultState", &Switch_Emitter::defaultState);
  f.Operation<&Switch_Emitter::RegisterAnimators>("RegisterAnimators")
      .Operation<&Switch_Emitter::ResolveState>("ResolveState")
      .Operation<&Switch_Emitter::ComputeNextState>("ComputeNextState");
}

void Switch_Emitter::Start() {
  RegisterAnimators();
  ResolveState();
}

int Switch_Emitter::IdInterraction() const { throw engine::NotImplementedError(); }

void Switch_Emitter::Enabled(bool) { throw engine::NotImplementedError(); }

void Switch_Emitter::OnPress(Tools::PointerData&) {
  ComputeNextState();
  ResolveState();
}

void Switch_Emitter::RegisterAnimators() {
  // -1 matches no state index. A viewer that is also listed in `states` ends up with its index
  // there, because the loop runs later.
  if (Switch_Receiver* v = viewer.Get()) v->AttributID(-1);
  for (size_t i = 0; i < states.size(); ++i) {
    if (Switch_Receiver* r = states[i].Get()) r->AttributID(static_cast<int>(i));
  }
}

void Switch_Emitter::ResolveState() {
  if (Switch_Receiver* v = viewer.Get()) v->OnNotify(_currentState);
  NotifyEach(states, [this](Switch_Receiver& r) { r.OnNotify(_currentState); });
}

void Switch_Emitter::ComputeNextState() {
  const int n = static_cast<int>(states.size());
  // Keeps the index as it is; the press still notifies the viewer.
  if (n == 0) return;
  switch (comportment) {
    case EIncrementation::Loop:
      _currentState = engine::WrapIndex(_currentState + 1, n);
      break;
    case EIncrementation::PingPong:
      _currentState += _direction;
      // Inner states keep the direction; reaching an end clamps and reverses it. With three
      // states, from 0 going up: 1, 2, 1, 0, 1. With one state the index is clamped back to 0.
      if (_currentState >= 1 && _currentState <= n - 2) break;
      _currentState = engine::Clamp(_currentState, 0, n - 1);
      _direction = -_direction;
      break;
  }
}

}  // namespace Oskavel::TumboKruffel
