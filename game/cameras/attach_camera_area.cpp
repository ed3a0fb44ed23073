/*
 * Makes a collider tagged "base" the camera's target when it enters the trigger; other colliders,
 * or having no CameraFollow instance, change nothing.
 */
#include "game/cameras/attach_camera_area.hpp"

#include "engine/scene/component_type.hpp"
#include "game/cameras/camera_follow.hpp"

namespace Oskavel::TumboKruffel {

TUMBO_COMPONENT(AttachCamera_Area, "Oskavel.TumboKruffel.AttachCamera_Area");

void AttachCamera_Area::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("base")) return;
  if (CameraFollow* follow = CameraFollow::Instance()) follow->target = &other.transform();
}

}  // namespace Oskavel::TumboKruffel
