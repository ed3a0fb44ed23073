/*
 * Switches what the scene's follow camera heads for when the tagged collider enters the volume.
 * Only `CameraFollow::target` is written here; the movement follows in that camera's own late
 * update, at its own rate.
 */
#include "game/cameras/camera_follow_area.hpp"

#include "engine/scene/component_type.hpp"
#include "game/cameras/camera_follow.hpp"

namespace Oskavel::TumboKruffel {

TUMBO_COMPONENT(CameraFollow_Area, "Oskavel.TumboKruffel.CameraFollow_Area");

void CameraFollow_Area::Describe(engine::Fields<CameraFollow_Area>& f) {
  f.Add("cameraFollowBase", &CameraFollow_Area::cameraFollowBase)
      .Add("positionWhenFollowDisable", &CameraFollow_Area::positionWhenFollowDisable);
}

void CameraFollow_Area::OnTriggerEnter(engine::Collider& other) {
  if (cameraFollowBase == EnumToBoolean::Unchange || !other.CompareTag("base")) return;
  CameraFollow* follow = CameraFollow::Instance();
  if (follow == nullptr) return;
  // An unset `positionWhenFollowDisable` clears the target, which leaves the camera standing where
  // it is.
  follow->target = cameraFollowBase == EnumToBoolean::True
                       ? engine::Handle<engine::Transform>(&other.transform())
                       : positionWhenFollowDisable;
}

}  // namespace Oskavel::TumboKruffel
