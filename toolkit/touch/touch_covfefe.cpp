/*
 * Plays timed pose effects computed from elapsed time, not accumulated from step to step. Awake
 * records the rest pose, StartCase puts a routine in the _running slot of its kind, and that
 * routine, Effect, feeds growing time to Apply, which writes the transform. Apply and Stop both
 * return to the recorded pose, so it has to be captured before an effect moves the object.
 */
#include "toolkit/touch/touch_covfefe.hpp"

#include <cmath>
#include <numbers>

#include "engine/scene/component_type.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"
#include "toolkit/core/coroutine_holder.hpp"

namespace Oskavel::Tools {

TUMBO_COMPONENT(TouchCovfefe, "Oskavel.Tools.TouchCovfefe");

void TouchCovfefe::Describe(engine::Fields<TouchCovfefe>& f) {
  f.Add("effects", &TouchCovfefe::effects).Add("startOnAwake", &TouchCovfefe::startOnAwake);
  f.Operation<static_cast<void (TouchCovfefe::*)(int)>(&TouchCovfefe::StartCase)>("StartCase");
  f.Operation<&TouchCovfefe::Stop>("Stop");
}

float TouchCovfefe::Bounce(float from, float to, float u, int m) {
  // At u = 0 this is exactly to; at u = 1 the factor 2.7^-5 still leaves up to about 0.7% of the
  // distance, which Apply removes by writing the initial value at the end.
  return (to - from) * std::pow(2.7f, u / -0.2f) * std::cos(static_cast<float>(m) * 10 * u * u) + from;
}

float TouchCovfefe::Control(float from, float to, float u, int m) {
  // Equals from at u = 0 and swings to both sides of it: with from 1, to 2 and m 1, u = 0.25 gives
  // 1.75 and u = 0.75 gives 0.75.
  return (to - from) * (1 - u) * std::sin(2 * std::numbers::pi_v<float> * u * static_cast<float>(m)) + from;
}

void TouchCovfefe::Awake() {
  _initialOrientation = transform().eulerAngles().z;
  _initialScale = transform().localScale();
  _initialPosition = transform().localPosition();
  _running = {};
  _awake = true;
  if (startOnAwake) {
    const std::vector<Data> all = effects;
    for (const Data& d : all) StartCase(d);
  }
}

void TouchCovfefe::OnEnable() {
  // Before Awake the pose fields hold their defaults, and Stop would overwrite the object's own
  // pose with them.
  if (_awake) Stop();
}

void TouchCovfefe::StartCase(int caseID) {
  if (caseID < 0 || caseID >= static_cast<int>(effects.size())) return;
  StartCase(effects[static_cast<size_t>(caseID)]);
}

void TouchCovfefe::StartCase(const Data& data) {
  const auto kind = static_cast<size_t>(data.movement);
  // A negative kind wraps to a huge index, so one test guards both ends of _running.
  if (kind >= _running.size()) return;
  if (_running[kind].IsRunning()) {
    if (CoroutineHolder* holder = CoroutineHolder::Instance()) holder->StopCoroutine(_running[kind]);
  }
  _running[kind] = CoroutineHolder::HoldCoroutine(Effect(data), engine::Handle<engine::Component>(this));
}

// Takes data by value because the coroutine can outlive the caller's reference.
engine::Routine TouchCovfefe::Effect(Data data) {
  float t = 0;
  for (;;) {
    t += engine::Time::deltaTime();
    Apply(data, t);
    // Tested after Apply, so the last step writes the initial value: with time 0.1 and frames of
    // 0.04 s, the third step has t = 0.12 and ends the effect.
    if (t >= data.time) break;
    co_await engine::EndOfFrame{};
  }
}

void TouchCovfefe::Apply(const Data& data, float t) {
  engine::Transform& tr = transform();
  // Testing for a time of 0 or less here also keeps the division below from dividing by zero.
  const bool done = data.time <= 0 || t >= data.time;
  const float u = done ? 1 : t / data.time;
  const int m = data.movementQt;
  switch (data.movement) {
    case EMovement::rotation:
      tr.SetRotation(engine::Euler(
          0, 0, done ? _initialOrientation : Bounce(_initialOrientation, data.valueMaxF, u, m)));
      break;
    case EMovement::scale:
      tr.SetLocalScale(done ? _initialScale
                            : engine::Vector3{Control(_initialScale.x, data.valueMax.x, u, m),
                                              Control(_initialScale.y, data.valueMax.y, u, m),
                                              _initialScale.z});
      break;
    case EMovement::translation:
      tr.SetLocalPosition(done ? _initialPosition
                               : engine::Vector3{Bounce(_initialPosition.x, data.valueMax.x, u, m),
                                                 Bounce(_initialPosition.y, data.valueMax.y, u, m),
                                                 Bounce(_initialPosition.z, 0, u, m)});
      break;
  }
}

void TouchCovfefe::Stop() {
  engine::Transform& tr = transform();
  tr.SetRotation(engine::Euler(0, 0, _initialOrientation));
  tr.SetLocalScale(_initialScale);
  tr.SetLocalPosition(_initialPosition);
}

}  // namespace Oskavel::Tools
