/*
 * Moves the camera towards its target's goal position in one of two ways. LateUpdate eases it
 * there frame by frame, while the Transition coroutine blends position and orthographic size over
 * a given time; LateUpdate returns early while transitioning() holds, so the two do not compete.
 */
#include "game/cameras/camera_follow.hpp"

#include "engine/scene/component_type.hpp"
#include "game/decoration/slot_machine.hpp"

namespace Oskavel::TumboKruffel {

TUMBO_COMPONENT(CameraFollow, "Oskavel.TumboKruffel.CameraFollow");

void CameraFollow::Describe(engine::Fields<CameraFollow>& f) {
  f.Add("target", &CameraFollow::target)
      .Add("smoothSpeed", &CameraFollow::smoothSpeed)
      .Add("offset", &CameraFollow::offset)
      .Add("defaultSize", &CameraFollow::defaultSize);
}

void CameraFollow::AnchoredToSlot(SlotMachine* machine) { _anchoredTo = machine; }

void CameraFollow::Awake() { camera = GetComponent<engine::Camera>(); }

void CameraFollow::LateUpdate() {
  engine::Transform* followed = target.Get();
  if (followed == nullptr || transitioning()) return;
  if (SlotMachine* machine = _anchoredTo.Get()) machine->ReleaseBase();
  // Covers a share of the remaining distance: smoothSpeed 5 and a frame of 0.02 seconds give a
  // tenth.
  transform().SetPosition(
      engine::Lerp(transform().position(), Goal(*followed), smoothSpeed * engine::Time::deltaTime()));
}

void CameraFollow::CameraSizeTransition(float to, const engine::AnimationCurve& timeCurve, float time) {
  if (_coroutineTransition.IsRunning()) StopCoroutine(_coroutineTransition);
  _coroutineTransition.Reset();
  // Runs at once up to its first wait, so a zero time is over on return.
  engine::RoutineHandle started = StartCoroutine(Transition(to, timeCurve, time));
  // A transition that ended inside StartCoroutine has already reset the member, so its finished
  // handle is not stored.
  if (started.IsRunning()) _coroutineTransition = started;
}

// The curve is taken by value because the coroutine outlives the caller's reference.
engine::Routine CameraFollow::Transition(float to, engine::AnimationCurve timeCurve, float time) {
  const engine::Camera* eye = camera.Get();
  const float startSize = eye != nullptr ? eye->orthographicSize : to;
  const engine::Vector3 startPosition = transform().position();
  const auto step = [&](float k) {
    // The goal is computed anew on each step, so the blend follows a moving target from a fixed
    // start.
    if (engine::Transform* followed = target.Get()) {
      transform().SetPosition(engine::Lerp(startPosition, Goal(*followed), k));
    }
    if (engine::Camera* c = camera.Get()) c->orthographicSize = engine::Lerp(startSize, to, k);
  };
  // Handled apart because the loop divides by time.
  if (time == 0) {
    step(1);
  } else {
    float t = 0;
    while (t <= time) {
      step(timeCurve.Evaluate(t / time));
      t += engine::Time::deltaTime();
      co_await engine::NextFrame{};
    }
  }
  _coroutineTransition.Reset();
}

}  // namespace Oskavel::TumboKruffel
