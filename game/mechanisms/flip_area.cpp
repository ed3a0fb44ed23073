/*
 * Entry, stay and `FlipEnd` share one piece of state, the handle `rb`. Entry stores the body there
 * and switches the attraction on, each stay call-back brakes the stored body, and `FlipEnd`
 * empties the handle, so braking stops even while the pastry is still inside. `Awake` switches the
 * attraction off because it starts out activated by default.
 */
#include "game/mechanisms/flip_area.hpp"

#include "engine/scene/component_type.hpp"
#include "engine/scene/references.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"

namespace Oskavel::TumboKruffel {

TUMBO_COMPONENT(Flip_Area, "Oskavel.TumboKruffel.Flip_Area");

void Flip_Area::Describe(engine::Fields<Flip_Area>& f) {
  f.Add("animator", &Flip_Area::animator)
      .Add("trigger180", &Flip_Area::trigger180)
      .Add("trigger360", &Flip_Area::trigger360)
      .Add("gravityComponent", &Flip_Area::gravityComponent);
  f.Operation<&Flip_Area::FlipEnd>("FlipEnd");
}

void Flip_Area::Awake() {
  if (GravityAttraction* g = gravityComponent.Get()) g->Deactivate();
}

void Flip_Area::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("base")) return;
  if (GravityAttraction* g = gravityComponent.Get()) g->Activate();
  // Stored before the animator is looked up, so without an animator the attraction and the braking
  // still work.
  rb = other.attachedRigidbody();
  engine::Animator* a = engine::Require(*this, animator, "animator");
  if (a == nullptr) return;
  a->SetTrigger(other.transform().up().y >= 0 ? trigger360 : trigger180);
}

void Flip_Area::OnTriggerStay(engine::Collider& other) {
  engine::Rigidbody* body = rb.Get();
  if (body == nullptr || !other.CompareTag("base")) return;
  // With a fixed step of 0.02 s the factor is 0.02 × 7.5 = 0.15, so a speed of 10 drops to 8.5,
  // then to 7.225.
  const float factor = engine::Time::fixedDeltaTime() * _slowSpeed;
  body->SetVelocity(engine::Lerp(body->velocity(), {0, 0, 0}, factor));
  body->SetAngularVelocity(engine::Lerp(body->angularVelocity(), {0, 0, 0}, factor));
}

void Flip_Area::FlipEnd() {
  rb.Reset();
  if (GravityAttraction* g = gravityComponent.Get()) g->Deactivate();
}

}  // namespace Oskavel::TumboKruffel
