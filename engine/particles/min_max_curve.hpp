#pragma once
/// `MinMaxCurve`: a particle value that is a constant, a curve, or a random
/// pick between two constants or two curves.
///
/// `Evaluate(time, lerpFactor)`: `Constant` gives `constant`; `TwoConstants`
/// gives the value `lerpFactor` of the way from `constantMin` to
/// `constantMax`; `Curve` gives `curve` at `time` times `curveMultiplier`;
/// `TwoCurves` blends `curveMin` and `curveMax` at `time` by `lerpFactor`,
/// times `curveMultiplier`. Particle modules evaluate at the normalised time
/// (0 at the start, 1 at the end of the system's duration or of the
/// particle's life) with a lerp factor drawn for each particle; without a
/// lerp factor the two-value modes give their maximum.
///
/// In scene files a plain number is a `Constant`; otherwise a record:
///     {"mode": "TwoConstants", "constantMin": 1, "constantMax": 3}
///     {"mode": "Curve", "curveMultiplier": 2, "curve": {"keys": [...]}}

#include <utility>

#include "engine/animation/curve.hpp"
#include "engine/scene/fields.hpp"

namespace engine {

enum class ParticleSystemCurveMode { Constant = 0, Curve = 1, TwoCurves = 2, TwoConstants = 3 };

template <>
struct EnumNames<ParticleSystemCurveMode> {
  static constexpr std::pair<ParticleSystemCurveMode, const char*> values[] = {
      {ParticleSystemCurveMode::Constant, "Constant"},
      {ParticleSystemCurveMode::Curve, "Curve"},
      {ParticleSystemCurveMode::TwoCurves, "TwoCurves"},
      {ParticleSystemCurveMode::TwoConstants, "TwoConstants"}};
};

class MinMaxCurve {
 public:
  MinMaxCurve() = default;
  /// A constant; implicit, so a module value can be set from a number.
  MinMaxCurve(float value) : constant(value) {}  // NOLINT(google-explicit-constructor)
  /// A random value between two constants.
  MinMaxCurve(float min, float max)
      : mode(ParticleSystemCurveMode::TwoConstants), constantMin(min), constantMax(max) {}
  /// `curve` times `multiplier`.
  MinMaxCurve(float multiplier, AnimationCurve c)
      : mode(ParticleSystemCurveMode::Curve), curveMultiplier(multiplier), curve(std::move(c)) {}
  /// A random blend between two curves, times `multiplier`.
  MinMaxCurve(float multiplier, AnimationCurve min, AnimationCurve max)
      : mode(ParticleSystemCurveMode::TwoCurves),
        curveMultiplier(multiplier),
        curveMin(std::move(min)),
        curveMax(std::move(max)) {}

  ParticleSystemCurveMode mode = ParticleSystemCurveMode::Constant;
  float constant = 0;
  float constantMin = 0;
  float constantMax = 0;
  float curveMultiplier = 1;
  AnimationCurve curve;
  AnimationCurve curveMin;
  AnimationCurve curveMax;

  static void Describe(Fields<MinMaxCurve>& f);

  /// The value at `time`; `lerpFactor` in [0, 1] picks between the two
  /// constants or curves (see the header comment).
  [[nodiscard]] float Evaluate(float time, float lerpFactor = 1) const;
};

/// A number, or a record as described.
template <>
struct FieldCodec<MinMaxCurve> {
  static void Load(MinMaxCurve& v, const Json& j, LoadContext& ctx);
  static void Copy(MinMaxCurve& d, const MinMaxCurve& s, CopyContext&) { d = s; }
};

}  // namespace engine
