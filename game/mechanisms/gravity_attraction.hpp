#pragma once
/// `GravityAttraction`: while activated, each physics step pulls the bodies
/// of the pastry's colliders (tag "base") overlapping the sphere of
/// `pullRadius` around this object towards its centre, with the continuous
/// force normalise(centre − collider position) × `pullForce` × fixed step. A
/// pastry on the centre gets no force (the normalised zero vector is zero).

#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"

namespace Oskavel::TumboKruffel {

class GravityAttraction : public engine::MonoBehaviour {
 public:
  float pullRadius = 1;
  float pullForce = 80000;
  bool _activated = true;

  void Activate() { _activated = true; }
  void Deactivate() { _activated = false; }

  void FixedUpdate() override;

  static void Describe(engine::Fields<GravityAttraction>& f);
};

}  // namespace Oskavel::TumboKruffel
