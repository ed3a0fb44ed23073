#pragma once
/// Small volumes that act on the pastry (a collider tagged "base"):
///
/// `WindArea`: each physics step the pastry stays inside, its collider's
/// object's body gets `WindDirection` × `Strength` (not normalised) as a
/// continuous force.
///
/// `AngularDrag_Area`: the pastry entering sets its collider's object's
/// body's angular drag to 100 (`forceAngular` `True`), 0.05 (`False`), or
/// leaves it (`Unchange`).
///
/// `Jump_Area`: the pastry entering makes the current pastry's carrier, if
/// any, let go.
///
/// `SwitchBaseCollider_Area`: the pastry entering makes the current pastry
/// use the collider `colliderToUse` names.

#include <cstdint>
#include <utility>

#include "engine/core/math.hpp"
#include "engine/physics/physics_components.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"
#include "game/contraptions/enum_to_boolean.hpp"

namespace Oskavel::TumboKruffel {

class WindArea : public engine::MonoBehaviour {
 public:
  float Strength = 0;
  engine::Vector3 WindDirection{0, 0, 0};

  void OnTriggerStay(engine::Collider& other) override;

  static void Describe(engine::Fields<WindArea>& f);
};

class AngularDrag_Area : public engine::MonoBehaviour {
 public:
  EnumToBoolean forceAngular = EnumToBoolean::Unchange;

  void OnTriggerEnter(engine::Collider& other) override;

  static void Describe(engine::Fields<AngularDrag_Area>& f);
};

class Jump_Area : public engine::MonoBehaviour {
 public:
  void OnTriggerEnter(engine::Collider& other) override;

  static void Describe(engine::Fields<Jump_Area>&) {}
};

enum class EBaseCollider : int32_t { meshCollider = 0, SphereCollider = 1 };

class SwitchBaseCollider_Area : public engine::MonoBehaviour {
 public:
  EBaseCollider colliderToUse = EBaseCollider::meshCollider;

  void OnTriggerEnter(engine::Collider& other) override;

  static void Describe(engine::Fields<SwitchBaseCollider_Area>& f);
};

}  // namespace Oskavel::TumboKruffel

template <>
struct engine::EnumNames<Oskavel::TumboKruffel::EBaseCollider> {
  using E = Oskavel::TumboKruffel::EBaseCollider;
  static constexpr std::pair<E, const char*> values[] = {{E::meshCollider, "meshCollider"},
                                                         {E::SphereCollider, "SphereCollider"}};
};
