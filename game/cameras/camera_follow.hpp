#pragma once
/// `CameraFollow`: the level camera (one per scene, `Instance()`), on the
/// object of the camera it drives. Each frame after all updates, while
/// `target` is set and no size transition runs, it moves towards the
/// target's position + `offset` by the factor `smoothSpeed` × frame time
/// (clamped to [0, 1]); if a slot machine holds the camera it is first asked
/// to release it.
///
/// A size transition (`CameraSizeTransition`) runs once per frame in the
/// routine phase: with k = curve(t / time), size = lerp(start size, to, k)
/// and, while `target` is set, position = lerp(start position, target +
/// offset, k); t grows by the frame time after each step and the transition
/// ends once t > time, so it may stop up to one frame's progress short of
/// its end. A time of zero applies the end values (k = 1) at once; a
/// negative time ends without a step. Without a camera on its object the
/// size is left alone.

#include "engine/animation/curve.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/render/camera.hpp"
#include "engine/routines/routine.hpp"
#include "engine/scene/fields.hpp"
#include "engine/scene/transform.hpp"
#include "toolkit/core/mono_singleton.hpp"

namespace Oskavel::TumboKruffel {

class SlotMachine;

class CameraFollow : public Tools::MonoSingleton<CameraFollow> {
 public:
  /// What the camera follows; none leaves it where it is.
  engine::Handle<engine::Transform> target;
  /// Follow rate, a fraction per second.
  float smoothSpeed = 0.125f;
  /// Camera position relative to the target.
  engine::Vector3 offset{0, 0, 0};
  /// The level's normal camera size.
  float defaultSize = 3;

  /// The running size transition, if any.
  engine::RoutineHandle _coroutineTransition;
  /// The camera on this object, found when the component wakes.
  engine::Handle<engine::Camera> camera;
  /// The slot machine that holds the camera.
  engine::Handle<SlotMachine> _anchoredTo;

  static void Describe(engine::Fields<CameraFollow>& f);

  [[nodiscard]] engine::Camera* main() const { return camera.Get(); }
  [[nodiscard]] engine::Vector3 cameraOffset() const { return offset; }
  /// True while a size transition runs.
  [[nodiscard]] bool transitioning() const { return _coroutineTransition.IsRunning(); }

  /// Stops the running size transition and starts one towards size `to`
  /// along `timeCurve` over `time` seconds (see above).
  void CameraSizeTransition(float to, const engine::AnimationCurve& timeCurve, float time);
  void AnchoredToSlot(SlotMachine* machine);
  void ReleasedFromSlot() { _anchoredTo.Reset(); }

  void Awake() override;
  void LateUpdate() override;

 private:
  engine::Routine Transition(float to, engine::AnimationCurve timeCurve, float time);
  /// Where the camera heads for: the target's position + `offset`.
  [[nodiscard]] engine::Vector3 Goal(const engine::Transform& followed) const {
    return followed.position() + offset;
  }
};

}  // namespace Oskavel::TumboKruffel
