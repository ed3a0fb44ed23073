/*
 * Provides a tap trigger that fires selectors and steps the game state, and two loggers that make
 * state switches and animator changes visible. The tap trigger and the animator watch poll in
 * `Update`, while the state logger is called back with each switch.
 */
#include "game/demo/demo_tap.hpp"

#include "engine/animation/animator.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/world_hash.hpp"
#include "toolkit/flow/game_states.hpp"

namespace Oskavel::TumboKruffel {

TUMBO_COMPONENT(DemoTap, "Oskavel.TumboKruffel.DemoTap");
TUMBO_COMPONENT(DemoStateLight, "Oskavel.TumboKruffel.DemoStateLight");
TUMBO_COMPONENT(DemoAnimatorWatch, "Oskavel.TumboKruffel.DemoAnimatorWatch");

void DemoTap::Update() {
  bool tapped = engine::Input::GetMouseButtonDown(0);
  // Several touches beginning in one frame, or a touch together with a mouse press, count as a
  // single tap.
  for (const engine::Touch& t : engine::Input::touches())
    tapped = tapped || t.phase == engine::TouchPhase::Began;
  if (!tapped) return;
  engine::Log::Info("Tap " + name());
  for (Tools::Selector& s : onTap) s.Fire();
  // The selectors have fired by now even without states; returning here also keeps the modulo
  // below from dividing by zero.
  if (states.empty()) return;
  // With two states, successive taps choose index 0, 1, 0, ...; `_nextState` itself keeps growing
  // and only the remainder selects.
  Tools::GameStates::Instance()->ChangeState(states[_nextState % states.size()]);
  ++_nextState;
}

void DemoTap::HashState(engine::StateHasher& hash) const { hash.Add(static_cast<uint64_t>(_nextState)); }

void DemoStateLight::OnStateDisable(const std::string& newState) {
  StateAble::OnStateDisable(newState);
  engine::Log::Info("State off " + name());
}

void DemoStateLight::OnStateEnable(const std::string& oldState) {
  StateAble::OnStateEnable(oldState);
  engine::Log::Info("State on " + name());
}

void DemoAnimatorWatch::Update() {
  const auto* animator = GetComponent<engine::Animator>();
  if (animator == nullptr) return;
  const engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
  if (info.fullPathHash == _state) return;
  // `_state` 0 means nothing has been seen yet, so the state the animator begins in is remembered
  // but not logged.
  const bool first = _state == 0;
  _state = info.fullPathHash;
  if (first) return;
  // The name is found by testing the state names of all the controller's layers against `info`, so
  // a name used twice is logged twice.
  for (const auto& layer : animator->controller->layers) {
    for (const auto& state : layer.states) {
      if (info.IsName(state.name)) engine::Log::Info("Animator " + name() + " enters " + state.name);
    }
  }
}

}  // namespace Oskavel::TumboKruffel
