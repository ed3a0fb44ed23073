#pragma once
/// One-shot pushes of the pastry (tag "base"), all as velocity changes.
///
/// `Impulse`: with `isTrigger`, the pastry entering the volume is pushed
/// away from this object's centre (normalise(collider − centre), zero on the
/// centre); with `isCollider`, the pastry hitting the solid collider is
/// pushed along the opposite of the first contact's normal (away from this
/// collider). Both push the current pastry's body by direction × `strength`.
///
/// `PendulumImpulse` (no namespace): the pastry entering gets
/// `ForceDirection` × `Strength`.
///
/// `Slider_impulse`: any collider entering writes this object's forward
/// direction to the log ("(x.x, y.y, z.z)"); the pastry then gets forward ×
/// (`Strength` + `strengthUp`). `ForceDirection` is stored and not used.
///
/// The last two skip a pastry whose collider's object has no body.

#include "engine/core/math.hpp"
#include "engine/physics/physics_components.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"

namespace Oskavel::TumboKruffel {

class Impulse : public engine::MonoBehaviour {
 public:
  float strength = 0;
  bool isTrigger = false;
  bool isCollider = false;

  /// Adds `direction` × `strength` to `body` as a velocity change; none does nothing.
  void ApplyForce(engine::Rigidbody* body, engine::Vector3 direction) const;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  static void Describe(engine::Fields<Impulse>& f);
};

class Slider_impulse : public engine::MonoBehaviour {
 public:
  engine::Vector3 ForceDirection{0, 0, 0};
  float Strength = 0;
  /// Run-time state, always 0.
  float strengthUp = 0;

  void OnTriggerEnter(engine::Collider& other) override;

  static void Describe(engine::Fields<Slider_impulse>& f);
};

}  // namespace Oskavel::TumboKruffel

class PendulumImpulse : public engine::MonoBehaviour {
 public:
  engine::Vector3 ForceDirection{0, 0, 0};
  float Strength = 0;

  void OnTriggerEnter(engine::Collider& other) override;

  static void Describe(engine::Fields<PendulumImpulse>& f);
};
