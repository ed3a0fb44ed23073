#pragma once
/// `CameraZoom`: a trigger volume that, when the pastry (the collider tagged
/// "base") enters, zooms the main camera to size `Zoom2` over `duration`
/// seconds. The zooms form one group: the one entered last wins.
///
/// On entry, unless this zoom is running, `_abortFromAbove` (shared by every
/// zoom) is raised, which stops any running zoom at its next step; a zoom
/// entered again while it runs starts a second routine. The routine waits one
/// frame, lowers `_abortFromAbove`, reads the start size and then, once per
/// frame, ends when `_abortFromAbove` is raised or its time exceeds
/// `duration`, else sets size = lerp(start, `Zoom2`, time / `duration`) and
/// adds the frame time; so it may stop one frame's progress short of
/// `Zoom2`. A zero `duration` sets `Zoom2` at the first step. Without a main
/// camera a step changes nothing.

#include "engine/physics/physics_components.hpp"
#include "engine/routines/routine.hpp"
#include "engine/scene/fields.hpp"

class CameraZoom : public engine::MonoBehaviour {
 public:
  /// Target size.
  float Zoom2 = 0;
  /// Seconds.
  float duration = 1;

  /// Raised to stop the running zooms; shared by all zooms of the world.
  static inline bool _abortFromAbove = false;
  /// This zoom's latest routine while it runs.
  engine::RoutineHandle _coroutine;

  static void Describe(engine::Fields<CameraZoom>& f);

  void OnTriggerEnter(engine::Collider& other) override;

 private:
  engine::Routine Zoom();
};
