/*
 * Finds an action by its exact name and either fires it within the same call or hands its index to
 * a routine that waits first.
 */
#include "game/mechanisms/my_event_trigger.hpp"

#include "engine/scene/component_type.hpp"
#include "engine/scene/references.hpp"

TUMBO_COMPONENT(MyEventTrigger, "MyEventTrigger");

void MyEventTrigger::Describe(engine::Fields<MyEventTrigger>& f) {
  f.Add("actions", &MyEventTrigger::actions);
  f.Operation<&MyEventTrigger::Trigger>("Trigger");
}

void MyEventTrigger::Trigger(const std::string& name) {
  for (size_t i = 0; i < actions.size(); ++i) {
    if (actions[i].name != name) continue;
    if (actions[i].delay <= 0) {
      actions[i].trigger.Invoke(nullptr);
    } else {
      // The routine gets the index rather than the element's address, since the list can change
      // during the wait.
      StartCoroutine(DelayTrigger(static_cast<int>(i)));
    }
    return;
  }
}

engine::Routine MyEventTrigger::DelayTrigger(int id) {
  const Oskavel::TumboKruffel::StringTrigger* action = engine::At(*this, actions, id, "actions");
  if (action == nullptr) co_return;
  co_await engine::WaitForSeconds{action->delay};
  // Looks the action up again because a change to the list could have left the earlier pointer
  // dangling.
  if (const auto* now = engine::At(*this, actions, id, "actions")) now->trigger.Invoke(nullptr);
}
