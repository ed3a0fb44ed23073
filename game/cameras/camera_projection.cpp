/*
 * Sets up a disabled camera that mirrors the follow camera's view for measuring. The copy is taken
 * once, in `Init`, so later moves or size changes of the follow camera are not carried over.
 */
#include "game/cameras/camera_projection.hpp"

#include "engine/scene/component_type.hpp"
#include "engine/scene/transform.hpp"
#include "game/cameras/camera_follow.hpp"

namespace Oskavel::TumboKruffel {

TUMBO_COMPONENT(CameraProjection, "Oskavel.TumboKruffel.CameraProjection");

void CameraProjection::Init() {
  engine::Camera* made = gameObject().AddComponent<engine::Camera>();
  made->SetEnabled(false);
  // Stored before the source is tested, so `ProjectionCamera()` has a camera even when there was
  // nothing to copy.
  c = made;
  CameraFollow* follow = CameraFollow::Instance();
  const engine::Camera* source = follow != nullptr ? follow->main() : nullptr;
  if (source == nullptr) return;
  made->orthographic = source->orthographic;
  made->orthographicSize = source->orthographicSize;
  transform().SetPositionAndRotation(source->transform().position(), source->transform().rotation());
}

void CameraProjection::Deinit() { engine::Destroy(&gameObject()); }

}  // namespace Oskavel::TumboKruffel
