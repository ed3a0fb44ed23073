#pragma once
/// `CameraSize_Area`: a trigger volume that, when the pastry (the collider
/// tagged "base") enters, starts a size transition of the follow camera to
/// `cameraSizeOnFocus` (or its `defaultSize` with `forceToCameraDefaultSize`)
/// along `cameraSizeOverTime` over `timeTransition` seconds.
///
/// `GetCameraSize` is an aid for choosing `cameraSizeOnFocus`: the size at
/// which the two hotspots span the full height of a view placed at `area`'s
/// fixed point + the follow camera's offset. The projection camera
/// (camera_projection.hpp) does the measuring; without `area` or its fixed
/// point the answer is 0.

#include "engine/animation/curve.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/physics/physics_components.hpp"
#include "engine/scene/fields.hpp"
#include "game/cameras/camera_follow_area.hpp"

namespace Oskavel::TumboKruffel {

class CameraSize_Area : public engine::MonoBehaviour {
 public:
  float cameraSizeOnFocus = 0;
  bool forceToCameraDefaultSize = false;
  /// Seconds.
  float timeTransition = 1;
  /// Transition factor over normalised time.
  engine::AnimationCurve cameraSizeOverTime;
  /// Supplies the fixed point of `GetCameraSize`; the one on this object when
  /// unset.
  engine::Handle<CameraFollow_Area> area;
  /// Kept for level content (an editor aid).
  bool useHotspots = false;
  /// Relative to this object's position.
  engine::Vector3 hotspot1{0, 0, 0};
  engine::Vector3 hotspot2{0, 0, 0};

  static void Describe(engine::Fields<CameraSize_Area>& f);

  [[nodiscard]] float GetCameraSize() const;

  void Awake() override;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace Oskavel::TumboKruffel
