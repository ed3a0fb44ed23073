/*
 * Computes easing and Bezier curves and plays them over time. The overloads taking a progress `t`
 * return a value at once; those taking a duration and callbacks wrap such a function in a lambda
 * and hand it to `BezierRoutine` or `EaseRoutine`. These coroutines report one value per frame
 * through `eventOnGoing` and call `eventEnd` once when finished. Either callback may be empty.
 */
#include "toolkit/math/tween.hpp"

#include <limits>
#include <utility>

#include "engine/scene/world.hpp"

namespace Oskavel::Utils {
namespace {

using engine::Clamp01;
using Value = std::function<float(float)>;

/// The progress one frame adds; a non-positive duration finishes at once
/// (frame time / 0 would give NaN on a paused clock).
float Step(float duration) {
  // Written as a negation so that a NaN duration also finishes at once.
  if (!(duration > 0)) return std::numeric_limits<float>::infinity();
  // A frame of 0.02 s in a tween of 0.5 s adds 0.04, so it takes about 25 frames.
  return engine::Time::deltaTime() / duration;
}

// Reports before advancing: steps of 0.25 report progress 0, 0.25, 0.5 and 0.75, then `eventEnd`
// runs a frame after the last report. The parameters are taken by value because the coroutine uses
// them after its caller has moved on.
engine::Routine BezierRoutine(Value value, float duration, Tween::OnGoing eventOnGoing,
                              Tween::OnEnd eventEnd) {
  float i = 0;
  while (i < 1) {
    if (eventOnGoing) eventOnGoing(value(i));
    i += Step(duration);
    co_await engine::NextFrame{};
  }
  if (eventEnd) eventEnd();
}

// Advances before reporting, so the starting value itself is not reported. Progress may leave the
// range 0 to 1 on the last step, even to infinity, and relies on `value` to clamp it. Steps of
// 0.25 backwards report 0.75, 0.5, 0.25 and 0; forwards, exactly 1 does not stop the loop, so one
// more frame reports the clamped end.
engine::Routine EaseRoutine(Value value, float duration, bool backwards, Tween::OnGoing eventOnGoing,
                            Tween::OnEnd eventEnd) {
  float i = backwards ? 1.0f : 0.0f;
  do {
    i += backwards ? -Step(duration) : Step(duration);
    if (eventOnGoing) eventOnGoing(value(i));
    co_await engine::NextFrame{};
  } while (backwards ? i > 0 : !(i > 1));
  if (eventEnd) eventEnd();
}

}  // namespace

float Tween::EasyOut(float t) {
  const float c = Clamp01(t);
  const float a = 1 - c;
  return c * c / (c * c + a * a);
}

float Tween::EasyOut(float min, float max, float t) { return min + (max - min) * EasyOut(t); }

float Tween::Bezier_Linear(float t) { return Clamp01(t); }

float Tween::Bezier_Linear(float from, float to, float t) {
  const float c = Clamp01(t);
  return c * to + (1 - c) * from;
}

// One control point pulls the curve without lying on it: from 0 to 10 with control 20, the middle
// is 0.5 * 20 + 0.25 * 10 = 12.5.
float Tween::Bezier_Cubic(float from, float to, float ctrl, float t) {
  const float c = Clamp01(t);
  const float a = 1 - c;
  return a * a * from + 2 * c * a * ctrl + c * c * to;
}

// A hump that starts and ends at 0 and peaks at 1 for t = 0.5.
float Tween::Bezier_Cubic(float t) {
  const float c = Clamp01(t);
  return 4 * c * (1 - c);
}

// The four weights sum to 1, at t = 0.5 being 0.125, 0.375, 0.375 and 0.125, so equal inputs give
// a constant.
float Tween::Bezier_Quadratic(float from, float to, float ctrl_from, float ctrl_to, float t) {
  const float c = Clamp01(t);
  const float a = 1 - c;
  return a * a * a * from + 3 * c * a * a * ctrl_from + 3 * c * c * a * ctrl_to + c * c * c * to;
}

engine::Vector3 Tween::Bezier_Quadratic(engine::Vector3 from, engine::Vector3 to, engine::Vector3 ctrl_from,
                                        engine::Vector3 ctrl_to, float t) {
  const float c = Clamp01(t);
  const float a = 1 - c;
  return a * a * a * from + 3 * c * a * a * ctrl_from + 3 * c * c * a * ctrl_to + c * c * c * to;
}

engine::Vector2 Tween::Bezier_Quadratic(engine::Vector2 from, engine::Vector2 to, engine::Vector2 ctrl_from,
                                        engine::Vector2 ctrl_to, float t) {
  const float c = Clamp01(t);
  const float a = 1 - c;
  return a * a * a * from + 3 * c * a * a * ctrl_from + 3 * c * c * a * ctrl_to + c * c * c * to;
}

float Tween::Bezier_Quadratic(float ctrl_from, float ctrl_to, float t) {
  return Bezier_Quadratic(0.0f, 1.0f, ctrl_from, ctrl_to, t);
}

// The curve with both ends at 0 and controls 1 and -1: it swings up, crosses 0 at t = 0.5 and
// swings down, giving 0.28125 at t = 0.25 and -0.28125 at t = 0.75.
float Tween::Bezier_Quadratic(float t) {
  const float c = Clamp01(t);
  const float a = 1 - c;
  return 3 * c * a * a - 3 * c * c * a;
}

// Falls from 1 / control at t = 0 to 0 at t = 1. A `control` above 0.25 keeps the denominator
// positive, since u - u * u peaks at 0.25.
float Tween::InQuad(float t, float control) {
  const float u = 1 - Clamp01(t);
  return u * u / (u * u + control - u);
}

float Tween::OutQuad(float t, float control) { return 1 - InQuad(t, control); }

engine::Routine Tween::Bezier_Linear(float duration, OnGoing eventOnGoing, OnEnd eventEnd) {
  return BezierRoutine([](float i) { return Bezier_Linear(i); }, duration, std::move(eventOnGoing),
                       std::move(eventEnd));
}

engine::Routine Tween::Bezier_Linear(float from, float to, float duration, OnGoing eventOnGoing,
                                     OnEnd eventEnd) {
  // The ends are captured by value, since the lambda runs in later frames, when these parameters
  // are gone.
  return BezierRoutine([from, to](float i) { return Bezier_Linear(from, to, i); }, duration,
                       std::move(eventOnGoing), std::move(eventEnd));
}

engine::Routine Tween::Bezier_Cubic(float duration, OnGoing eventOnGoing, OnEnd eventEnd) {
  return BezierRoutine([](float i) { return Bezier_Cubic(i); }, duration, std::move(eventOnGoing),
                       std::move(eventEnd));
}

engine::Routine Tween::Bezier_Cubic(float from, float to, float controlPoint, float duration,
                                    OnGoing eventOnGoing, OnEnd eventEnd) {
  return BezierRoutine([from, to, controlPoint](float i) { return Bezier_Cubic(from, to, controlPoint, i); },
                       duration, std::move(eventOnGoing), std::move(eventEnd));
}

engine::Routine Tween::Bezier_Quadratic(float duration, OnGoing eventOnGoing, OnEnd eventEnd) {
  return BezierRoutine([](float i) { return Bezier_Quadratic(i); }, duration, std::move(eventOnGoing),
                       std::move(eventEnd));
}

engine::Routine Tween::Bezier_Quadratic(float from, float to, float ctrl_from, float ctrl_to, float duration,
                                        OnGoing eventOnGoing, OnEnd eventEnd) {
  return BezierRoutine(
      [from, to, ctrl_from, ctrl_to](float i) { return Bezier_Quadratic(from, to, ctrl_from, ctrl_to, i); },
      duration, std::move(eventOnGoing), std::move(eventEnd));
}

engine::Routine Tween::EasyOut(float duration, OnGoing eventOnGoing, OnEnd eventEnd) {
  return EaseRoutine([](float i) { return EasyOut(i); }, duration, false, std::move(eventOnGoing),
                     std::move(eventEnd));
}

engine::Routine Tween::EasyOut(float min, float max, float duration, OnGoing eventOnGoing, OnEnd eventEnd) {
  return EaseRoutine([min, max](float i) { return EasyOut(min, max, i); }, duration, false,
                     std::move(eventOnGoing), std::move(eventEnd));
}

// Plays the `EasyOut` curve backwards, so the reported values fall towards 0.
engine::Routine Tween::EasyIn(float duration, OnGoing eventOnGoing, OnEnd eventEnd) {
  return EaseRoutine([](float i) { return EasyOut(i); }, duration, true, std::move(eventOnGoing),
                     std::move(eventEnd));
}

// Runs from `max` down to `min`: with 2 and 10, the last value reported is 2.
engine::Routine Tween::EasyIn(float min, float max, float duration, OnGoing eventOnGoing, OnEnd eventEnd) {
  return EaseRoutine([min, max](float i) { return EasyOut(min, max, i); }, duration, true,
                     std::move(eventOnGoing), std::move(eventEnd));
}

}  // namespace Oskavel::Utils
