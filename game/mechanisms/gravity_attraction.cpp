/*
 * Looks for the pastry with a fresh overlap query in each physics step instead of trigger
 * call-backs, so this object needs no collider and a change of `_activated` counts from the next
 * step on.
 */
#include "game/mechanisms/gravity_attraction.hpp"

#include "engine/physics/physics.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"

namespace Oskavel::TumboKruffel {

TUMBO_COMPONENT(GravityAttraction, "Oskavel.TumboKruffel.GravityAttraction");

void GravityAttraction::Describe(engine::Fields<GravityAttraction>& f) {
  f.Add("pullRadius", &GravityAttraction::pullRadius)
      .Add("pullForce", &GravityAttraction::pullForce)
      .Add("_activated", &GravityAttraction::_activated);
  f.Operation<&GravityAttraction::Activate>("Activate")
      .Operation<&GravityAttraction::Deactivate>("Deactivate");
}

void GravityAttraction::FixedUpdate() {
  if (!_activated) return;
  const engine::Vector3 centre = transform().position();
  for (engine::Collider* c : engine::Physics::OverlapSphere(centre, pullRadius)) {
    if (!c->CompareTag("base")) continue;
    // The body must sit on the collider's own object; a collider without one there is passed over.
    if (auto* body = c->GetComponent<engine::Rigidbody>()) {
      const engine::Vector3 towards = engine::Normalized(centre - c->transform().position());
      // The pull does not weaken with distance: at a step of 0.02 s the default 80000 gives a
      // force of 1600 anywhere inside the radius.
      body->AddForce(towards * pullForce * engine::Time::fixedDeltaTime(), engine::ForceMode::Force);
    }
  }
}

}  // namespace Oskavel::TumboKruffel
