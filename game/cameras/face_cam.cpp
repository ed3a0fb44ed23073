/*
 * Turns its object towards the main camera's position during `Update`, so a camera moved in
 * `LateUpdate` is faced one frame late.
 */
#include "game/cameras/face_cam.hpp"

#include "engine/render/camera.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/transform.hpp"

namespace Oskavel::TumboKruffel {

TUMBO_COMPONENT(FaceCam, "Oskavel.TumboKruffel.FaceCam");

void FaceCam::Update() {
  if (const engine::Camera* eye = engine::Camera::main()) transform().LookAt(eye->transform().position());
}

}  // namespace Oskavel::TumboKruffel
