#pragma once
/// `Flip_Area`: the pastry entering starts a flip: `gravityComponent` (if
/// set) is activated, the animator trigger `trigger360` is set when the
/// collider's object points up (its up direction's y ≥ 0), `trigger180`
/// otherwise, and while the pastry stays each physics step brakes the body's
/// velocity and angular velocity towards 0 by the factor fixed step × 7.5
/// (clamped to [0, 1]). `FlipEnd` ends the flip; `gravityComponent` is
/// deactivated at creation and at the end.

#include <string>

#include "engine/animation/animator.hpp"
#include "engine/core/handle.hpp"
#include "engine/physics/physics_components.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"
#include "game/mechanisms/gravity_attraction.hpp"

namespace Oskavel::TumboKruffel {

class Flip_Area : public engine::MonoBehaviour {
 public:
  /// Braking rate per second.
  static constexpr float _slowSpeed = 7.5f;

  engine::Handle<engine::Animator> animator;
  std::string trigger180;
  std::string trigger360;
  engine::Handle<GravityAttraction> gravityComponent;
  /// Run-time state: the body being flipped.
  engine::Handle<engine::Rigidbody> rb;

  void FlipEnd();

  void Awake() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;

  static void Describe(engine::Fields<Flip_Area>& f);
};

}  // namespace Oskavel::TumboKruffel
