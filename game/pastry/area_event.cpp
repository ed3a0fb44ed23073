/*
 * `EntryCheck` is reached by two routes. An area without `timedTrigger` fires straight from the
 * enter call-back; a timed one with a positive limit starts from a count of 0, so it normally
 * fires from a stay call-back. `_entered` ties the two events together, so `onExit` needs an
 * earlier `onEnter`.
 */
#include "game/pastry/area_event.hpp"

#include "engine/physics/physics_components.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/world.hpp"

namespace Oskavel::TumboKruffel {

TUMBO_COMPONENT(AreaEvent, "Oskavel.TumboKruffel.AreaEvent");

void AreaEvent::Describe(engine::Fields<AreaEvent>& f) {
  f.Add("sidedTrigger", &AreaEvent::sidedTrigger)
      .Add("angleTrigger", &AreaEvent::angleTrigger)
      .Add("directionnalTrigger", &AreaEvent::directionnalTrigger)
      .Add("timedTrigger", &AreaEvent::timedTrigger)
      .Add("timeToTrigger", &AreaEvent::timeToTrigger)
      .Add("onEnter", &AreaEvent::onEnter)
      .Add("onExit", &AreaEvent::onExit);
}

void AreaEvent::Start() {
  directionnalTrigger = engine::Normalized(directionnalTrigger);
  _entered = false;
  _timeEntered = 0;
}

void AreaEvent::EntryCheck(engine::Collider& other) {
  if (!other.CompareTag("base")) return;
  if (sidedTrigger) {
    // A collider without a body counts as at rest.
    engine::Rigidbody* body = other.attachedRigidbody();
    const engine::Vector3 motion = body != nullptr ? engine::Normalized(body->velocity()) : engine::Vector3{};
    // With `directionnalTrigger` (1, 0, 0) and a limit of 90, moving along (-1, 0, 0) gives 0
    // degrees and passes, while moving along (1, 0, 0) gives 180 and fails.
    if (engine::Angle(-directionnalTrigger, motion) > angleTrigger) return;
  }
  if (timedTrigger && _timeEntered < timeToTrigger) return;
  _entered = true;
  for (Tools::Selector& s : onEnter) s.Fire();
}

void AreaEvent::OnTriggerEnter(engine::Collider& other) { EntryCheck(other); }

void AreaEvent::OnTriggerStay(engine::Collider& other) {
  // Once the limit is reached the stay makes no further checks, so a timed area fires once per
  // stay and a direction test failed at that step is not repeated.
  if (!other.CompareTag("base") || !timedTrigger || _timeEntered >= timeToTrigger) return;
  _timeEntered += engine::Time::fixedDeltaTime();
  EntryCheck(other);
}

void AreaEvent::OnTriggerExit(engine::Collider& other) {
  if (other.CompareTag("base") && _entered) {
    // Cleared first, so a second tagged collider leaving does not fire `onExit` again.
    _entered = false;
    for (Tools::Selector& s : onExit) s.Fire();
  }
  _timeEntered = 0;
}

}  // namespace Oskavel::TumboKruffel
