#pragma once
/// `CameraFollow_Area`: a trigger volume that, when the pastry (the collider
/// tagged "base") enters, makes the follow camera follow it (`True`), look at
/// `positionWhenFollowDisable` (`False`; none when that is unset) or keep its
/// target (`Unchange`).

#include "engine/core/handle.hpp"
#include "engine/physics/physics_components.hpp"
#include "engine/scene/fields.hpp"
#include "engine/scene/transform.hpp"
#include "game/contraptions/enum_to_boolean.hpp"

namespace Oskavel::TumboKruffel {

class CameraFollow_Area : public engine::MonoBehaviour {
 public:
  EnumToBoolean cameraFollowBase = EnumToBoolean::Unchange;
  /// The fixed point the camera looks at when it stops following the pastry.
  engine::Handle<engine::Transform> positionWhenFollowDisable;

  static void Describe(engine::Fields<CameraFollow_Area>& f);

  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace Oskavel::TumboKruffel
