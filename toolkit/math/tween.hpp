#pragma once
/// `Tween`: easing and Bézier functions of a progress t, each also offered as
/// a routine that feeds the eased value to a callback once per frame.
///
/// Every value function first clamps t to [0, 1] (c below; a = 1 - c). The
/// names keep their historical degrees: `Bezier_Cubic` is the three-point
/// (degree 2) curve and `Bezier_Quadratic` the four-point (degree 3) one.
///
/// Routines are returned unstarted; start them on a component or with
/// `CoroutineHolder::HoldCoroutine`. Progress i advances by frame time /
/// `duration` per step (a `duration` of zero or less finishes in one step).
/// `eventEnd` may be empty.
/// - Bézier routines: i starts at 0; each step ends (calling `eventEnd`) when
///   i >= 1, else passes the value at i, advances and waits a frame. The value
///   at 0 is delivered, the value at exactly 1 never is.
/// - `EasyOut` routines: i starts at 0; each step advances, passes the value
///   at i and waits a frame, and every step after the first ends first when
///   i > 1. The value at 0 is never delivered; the last one is at i > 1,
///   which the clamp turns into the end value.
/// - `EasyIn` routines: the mirror image, i from 1 down, ending when i <= 0;
///   they pass `EasyOut` of i, so the values run from near the end value down
///   to the start value.

#include <functional>

#include "engine/core/math.hpp"
#include "engine/routines/routine.hpp"

namespace Oskavel::Utils {

class Tween {
 public:
  using OnGoing = std::function<void(float)>;
  using OnEnd = std::function<void()>;

  /// c² / (c² + a²): an S-shaped ease from 0 to 1, symmetric about (0.5, 0.5).
  [[nodiscard]] static float EasyOut(float t);
  /// min + (max - min) × EasyOut(t).
  [[nodiscard]] static float EasyOut(float min, float max, float t);
  /// c.
  [[nodiscard]] static float Bezier_Linear(float t);
  /// c × to + a × from.
  [[nodiscard]] static float Bezier_Linear(float from, float to, float t);
  /// a² × from + 2 × c × a × ctrl + c² × to.
  [[nodiscard]] static float Bezier_Cubic(float from, float to, float ctrl, float t);
  /// 4 × c × a: a bump peaking at 1 for t = 0.5.
  [[nodiscard]] static float Bezier_Cubic(float t);
  /// a³ × from + 3 × c × a² × ctrl_from + 3 × c² × a × ctrl_to + c³ × to.
  [[nodiscard]] static float Bezier_Quadratic(float from, float to, float ctrl_from, float ctrl_to, float t);
  [[nodiscard]] static engine::Vector3 Bezier_Quadratic(engine::Vector3 from, engine::Vector3 to,
                                                        engine::Vector3 ctrl_from, engine::Vector3 ctrl_to,
                                                        float t);
  [[nodiscard]] static engine::Vector2 Bezier_Quadratic(engine::Vector2 from, engine::Vector2 to,
                                                        engine::Vector2 ctrl_from, engine::Vector2 ctrl_to,
                                                        float t);
  /// From 0 to 1 through the two controls.
  [[nodiscard]] static float Bezier_Quadratic(float ctrl_from, float ctrl_to, float t);
  /// 3 × c × a² - 3 × c² × a (from 0, controls 1 and -1, to 0).
  [[nodiscard]] static float Bezier_Quadratic(float t);
  /// With u = 1 - c: u² / (u² + control - u); 1 at t = 0 and 0 at t = 1 for
  /// a positive `control`.
  [[nodiscard]] static float InQuad(float t, float control);
  /// 1 - InQuad(t, control).
  [[nodiscard]] static float OutQuad(float t, float control);

  [[nodiscard]] static engine::Routine Bezier_Linear(float duration, OnGoing eventOnGoing,
                                                     OnEnd eventEnd = nullptr);
  [[nodiscard]] static engine::Routine Bezier_Linear(float from, float to, float duration,
                                                     OnGoing eventOnGoing, OnEnd eventEnd = nullptr);
  [[nodiscard]] static engine::Routine Bezier_Cubic(float duration, OnGoing eventOnGoing,
                                                    OnEnd eventEnd = nullptr);
  [[nodiscard]] static engine::Routine Bezier_Cubic(float from, float to, float controlPoint, float duration,
                                                    OnGoing eventOnGoing, OnEnd eventEnd = nullptr);
  [[nodiscard]] static engine::Routine Bezier_Quadratic(float duration, OnGoing eventOnGoing,
                                                        OnEnd eventEnd = nullptr);
  [[nodiscard]] static engine::Routine Bezier_Quadratic(float from, float to, float ctrl_from, float ctrl_to,
                                                        float duration, OnGoing eventOnGoing,
                                                        OnEnd eventEnd = nullptr);
  [[nodiscard]] static engine::Routine EasyOut(float duration, OnGoing eventOnGoing,
                                               OnEnd eventEnd = nullptr);
  [[nodiscard]] static engine::Routine EasyOut(float min, float max, float duration, OnGoing eventOnGoing,
                                               OnEnd eventEnd = nullptr);
  [[nodiscard]] static engine::Routine EasyIn(float duration, OnGoing eventOnGoing, OnEnd eventEnd = nullptr);
  [[nodiscard]] static engine::Routine EasyIn(float min, float max, float duration, OnGoing eventOnGoing,
                                              OnEnd eventEnd = nullptr);
};

}  // namespace Oskavel::Utils
