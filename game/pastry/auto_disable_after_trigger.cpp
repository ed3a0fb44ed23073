/*
 * Deactivates `toDisable` when the pastry enters or when `fixedUpdateQt` physics steps have passed
 * since this component was enabled, whichever comes first.
 */
#include "game/pastry/auto_disable_after_trigger.hpp"

#include <limits>

#include "engine/core/log.hpp"
#include "engine/physics/physics_components.hpp"
#include "engine/scene/component_type.hpp"

namespace Oskavel::TumboKruffel {

TUMBO_COMPONENT(AutoDisableAfterTrigger, "Oskavel.TumboKruffel.AutoDisableAfterTrigger");

void AutoDisableAfterTrigger::Describe(engine::Fields<AutoDisableAfterTrigger>& f) {
  f.Add("toDisable", &AutoDisableAfterTrigger::toDisable)
      .Add("autoDisableAfterFixedUpdate", &AutoDisableAfterTrigger::autoDisableAfterFixedUpdate)
      .Add("fixedUpdateQt", &AutoDisableAfterTrigger::fixedUpdateQt);
}

void AutoDisableAfterTrigger::OnValidate() {
  // This only reports the unset target; `Deactivate` tests the handle again and does nothing
  // without one.
  if (!toDisable) engine::Log::Error("Target to disable not set on AutoDisableAfterTrigger " + name());
}

// Each enabling starts a new count, so an object switched off and on again gets its full number of
// steps.
void AutoDisableAfterTrigger::OnEnable() { _time = 0; }

void AutoDisableAfterTrigger::FixedUpdate() {
  // Saturates rather than overflowing in a very long stay.
  if (_time < std::numeric_limits<int32_t>::max()) ++_time;
  // With `fixedUpdateQt` 3 the count runs 1, 2, 3 and the third step deactivates; 0 or less does
  // so on the first.
  if (_time >= fixedUpdateQt) Deactivate();
}

void AutoDisableAfterTrigger::OnTriggerEnter(engine::Collider& other) {
  if (other.CompareTag("base")) Deactivate();
}

void AutoDisableAfterTrigger::Deactivate() {
  if (engine::GameObject* target = toDisable.Get()) target->SetActive(false);
}

}  // namespace Oskavel::TumboKruffel
