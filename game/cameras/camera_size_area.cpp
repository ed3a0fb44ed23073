/*
 * Starts size transitions on trigger entry and, separately, measures the size that would frame two
 * hotspots. The measurement puts the shared projection camera where the follow camera would settle
 * at the fixed point, projects both hotspots onto one plane of its view and halves their vertical
 * distance. The follow camera itself is only read for this.
 */
#include "game/cameras/camera_size_area.hpp"

#include <cmath>

#include "engine/scene/component_type.hpp"
#include "game/cameras/camera_follow.hpp"
#include "game/cameras/camera_projection.hpp"

namespace Oskavel::TumboKruffel {

TUMBO_COMPONENT(CameraSize_Area, "Oskavel.TumboKruffel.CameraSize_Area");

void CameraSize_Area::Describe(engine::Fields<CameraSize_Area>& f) {
  f.Add("cameraSizeOnFocus", &CameraSize_Area::cameraSizeOnFocus)
      .Add("forceToCameraDefaultSize", &CameraSize_Area::forceToCameraDefaultSize)
      .Add("timeTransition", &CameraSize_Area::timeTransition)
      .Add("cameraSizeOverTime", &CameraSize_Area::cameraSizeOverTime)
      .Add("area", &CameraSize_Area::area)
      .Add("useHotspots", &CameraSize_Area::useHotspots)
      .Add("hotspot1", &CameraSize_Area::hotspot1)
      .Add("hotspot2", &CameraSize_Area::hotspot2);
}

void CameraSize_Area::Awake() {
  if (!area) area = GetComponent<CameraFollow_Area>();
}

void CameraSize_Area::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("base")) return;
  CameraFollow* follow = CameraFollow::Instance();
  if (follow == nullptr) return;
  follow->CameraSizeTransition(forceToCameraDefaultSize ? follow->defaultSize : cameraSizeOnFocus,
                               cameraSizeOverTime, timeTransition);
}

float CameraSize_Area::GetCameraSize() const {
  const CameraFollow_Area* fixed = area.Get();
  const engine::Transform* point = fixed != nullptr ? fixed->positionWhenFollowDisable.Get() : nullptr;
  CameraFollow* follow = CameraFollow::Instance();
  CameraProjection* projection = CameraProjection::Instance();
  engine::Camera* eye = projection != nullptr ? projection->ProjectionCamera() : nullptr;
  if (point == nullptr || follow == nullptr || eye == nullptr) return 0;
  // The projection camera stays here after the call, and each measurement places it anew. Its
  // rotation is not set here.
  eye->transform().SetPosition(point->position() + follow->offset);
  const engine::Vector3 own = transform().position();
  // In an orthographic view, going to viewport coordinates and back at depth 0 drops a point's
  // distance from the camera, so both hotspots land on one plane.
  const auto onPlane = [eye](engine::Vector3 p) {
    const engine::Vector3 v = eye->WorldToViewportPoint(p);
    return eye->ViewportToWorldPoint({v.x, v.y, 0});
  };
  // The inverse rotation expresses the world difference in the camera's own axes, where y is the
  // view's vertical. Orthographic size is half the view height, so hotspots 6 units apart
  // vertically give 3, in either order.
  const engine::Vector3 span =
      glm::inverse(eye->transform().rotation()) * (onPlane(own + hotspot2) - onPlane(own + hotspot1));
  return std::fabs(span.y) * 0.5f;
}

}  // namespace Oskavel::TumboKruffel
