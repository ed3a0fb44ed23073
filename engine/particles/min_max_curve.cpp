/*
 * Evaluates a particle value according to its `mode` and loads it from either a bare number or a
 * record whose keys `Describe` lists.
 */
#include "engine/particles/min_max_curve.hpp"

#include <nlohmann/json.hpp>

namespace engine {

void MinMaxCurve::Describe(Fields<MinMaxCurve>& f) {
  f.Add("mode", &MinMaxCurve::mode)
      .Add("constant", &MinMaxCurve::constant)
      .Add("constantMin", &MinMaxCurve::constantMin)
      .Add("constantMax", &MinMaxCurve::constantMax)
      .Add("curveMultiplier", &MinMaxCurve::curveMultiplier)
      .Add("curve", &MinMaxCurve::curve)
      .Add("curveMin", &MinMaxCurve::curveMin)
      .Add("curveMax", &MinMaxCurve::curveMax);
}

float MinMaxCurve::Evaluate(float time, float lerpFactor) const {
  switch (mode) {
    case ParticleSystemCurveMode::Constant:
      return constant;
    case ParticleSystemCurveMode::TwoConstants:
      // From 1 to 3, a factor of 0.25 gives 1.5; factors outside [0, 1] stop at the nearer
      // constant.
      return LerpUnclamped(constantMin, constantMax, Clamp01(lerpFactor));
    case ParticleSystemCurveMode::Curve:
      return curve.Evaluate(time) * curveMultiplier;
    case ParticleSystemCurveMode::TwoCurves:
      return LerpUnclamped(curveMin.Evaluate(time), curveMax.Evaluate(time), Clamp01(lerpFactor)) *
             curveMultiplier;
  }
  // Reached only when `mode` holds a value outside the enumerators.
  return constant;
}

void FieldCodec<MinMaxCurve>::Load(MinMaxCurve& v, const Json& j, LoadContext& ctx) {
  if (j.is_number()) {
    // Assigns a whole new value, so an earlier mode and its curves are reset too.
    v = MinMaxCurve(static_cast<float>(detail::LoadNumber(j, ctx)));
    return;
  }
  if (!j.is_object()) detail::WrongType(ctx, "a number or an object", j);
  detail::LoadRecord(&v, RecordFields<MinMaxCurve>(), j, ctx);
}

}  // namespace engine
