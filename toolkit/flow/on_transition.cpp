/*
 * Maps three curtain states to three selector lists. Awake registers EventHandler under an id that
 * OnDestroy gives back; in between, an announcement picks at most one list and fires it in order.
 */
#include "toolkit/flow/on_transition.hpp"

#include "engine/scene/component_type.hpp"

namespace Oskavel::Tools {

TUMBO_COMPONENT(OnTransition, "Oskavel.Tools.OnTransition");

void OnTransition::Describe(engine::Fields<OnTransition>& f) {
  f.Add("onClosing", &OnTransition::onClosing)
      .Add("onLoading", &OnTransition::onLoading)
      .Add("onOpening", &OnTransition::onOpening);
}

void OnTransition::Awake() {
  if (Transition* transition = Transition::Instance()) {
    _handler = transition->AddHandler(
        [this](Transition& sender, const TransitionEvent& event) { EventHandler(sender, event); }, this);
  }
}

void OnTransition::OnDestroy() {
  if (Transition* transition = Transition::Instance()) transition->RemoveHandler(_handler);
}

void OnTransition::EventHandler(Transition& /*sender*/, const TransitionEvent& event) {
  std::vector<Selector>* list = nullptr;
  switch (event.state) {
    case TransitionState::Closing:
      list = &onClosing;
      break;
    // Closed is announced before the first scene load begins, which makes it the moment for
    // onLoading.
    case TransitionState::Closed:
      list = &onLoading;
      break;
    case TransitionState::Opening:
      list = &onOpening;
      break;
    // PreClosing, Loaded, PreOpening and Open fire nothing.
    default:
      return;
  }
  for (Selector& s : *list) s.Fire();
}

}  // namespace Oskavel::Tools
