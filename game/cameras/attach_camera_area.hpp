#pragma once
/// `AttachCamera_Area`: a trigger volume that points the follow camera at the
/// pastry (the collider tagged "base") when it enters.

#include "engine/physics/physics_components.hpp"
#include "engine/scene/component.hpp"

namespace Oskavel::TumboKruffel {

class AttachCamera_Area : public engine::MonoBehaviour {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace Oskavel::TumboKruffel
