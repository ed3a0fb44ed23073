#include "game/pastry/event_trigger_area.hpp"

#include "engine/physics/physics_components.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/references.hpp"

namespace Oskavel::TumboKruffel {

TUMBO_COMPONENT(EventTrigger_Area, "Oskavel.TumboKruffel.EventTrigger_Area");

void EventTrigger_Area::Describe(engine::Fields<EventTrigger_Area>& f) {
  f.Add("events", &EventTrigger_Area::events)
      .Add("eventsBaseUp", &EventTrigger_Area::eventsBaseUp)
      .Add("eventsBaseDown", &EventTrigger_Area::eventsBaseDown);
  f.Operation<&EventTrigger_Area::Trigger>("Trigger");
}

void EventTrigger_Area::Trigger(int) {}

engine::Routine EventTrigger_Area::DelayTrigger(int id) {
  const StringTrigger* entry = engine::At(*this, events, id, "events");
  if (entry == nullptr) co_return;
  co_await engine::WaitForSeconds{entry->delay};
  // The list may have changed during the wait.
  if (const StringTrigger* now = engine::At(*this, events, id, "events")) now->trigger.Invoke(nullptr);
}

void EventTrigger_Area::OnTriggerEnter(engine::Collider& other) {
  // Which lists fire on entry, and when, is not settled; the tag test alone stays.
  (void)other.CompareTag("base");
}

}  // namespace Oskavel::TumboKruffel
