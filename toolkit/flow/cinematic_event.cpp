/*
 * Fires a list of selectors, either at start or whenever the curtain announces one chosen state.
 * Start picks the path from typeLaunch: it launches at once, or registers EventHandler with
 * Transition and keeps the id that OnDestroy hands back.
 */
#include "toolkit/flow/cinematic_event.hpp"

#include "engine/scene/component_type.hpp"

using Oskavel::Tools::Transition;
using Oskavel::Tools::TransitionEvent;

TUMBO_COMPONENT(CinematicEvent, "CinematicEvent");

void CinematicEvent::Describe(engine::Fields<CinematicEvent>& f) {
  f.Add("typeLaunch", &CinematicEvent::typeLaunch)
      .Add("stateTransition", &CinematicEvent::stateTransition)
      .Add("onAwake", &CinematicEvent::onAwake);
  f.Operation<&CinematicEvent::LaunchCinematic>("LaunchCinematic");
}

void CinematicEvent::Start() {
  if (typeLaunch == LaunchType::Awake) {
    LaunchCinematic();
    return;
  }
  if (Transition* transition = Transition::Instance()) {
    _handler = transition->AddHandler(
        [this](Transition& sender, const TransitionEvent& event) { EventHandler(sender, event); }, this);
  }
}

void CinematicEvent::OnDestroy() {
  // An Awake launch registered nothing, so there is no id to give back.
  if (typeLaunch != LaunchType::Transition) return;
  if (Transition* transition = Transition::Instance()) transition->RemoveHandler(_handler);
}

void CinematicEvent::EventHandler(Transition& /*sender*/, const TransitionEvent& event) {
  // Not limited to once: with Open, two completed transitions launch it twice.
  if (event.state == stateTransition) LaunchCinematic();
}

void CinematicEvent::LaunchCinematic() {
  for (Oskavel::Tools::Selector& s : onAwake) s.Fire();
}
