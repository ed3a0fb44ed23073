#pragma once
/// Colours of particles: `Gradient` and `MinMaxGradient`.
///
/// A `Gradient` blends linearly between its colour keys and, separately,
/// between its alpha keys; before the first key and after the last it holds
/// that key. Keys may be in any order. Without colour keys the colour is
/// white, without alpha keys the alpha is 1.
///
/// A `MinMaxGradient` is one colour (`Color`), a gradient (`Gradient`), a
/// random pick between two colours (`TwoColors`) or between two gradients
/// (`TwoGradients`). `Evaluate(time, lerpFactor)` reads the gradients at
/// `time` in [0, 1] and blends the two values by `lerpFactor`; without a
/// lerp factor the two-value modes give their maximum.
///
/// In scene files a colour ([r, g, b(, a)] or "#RRGGBB(AA)") is a `Color`;
/// otherwise a record:
///     {"mode": "Gradient", "gradient": {"colorKeys": [{"color": [1, 0, 0], "time": 0}, ...],
///                                       "alphaKeys": [{"alpha": 1, "time": 0}, ...]}}

#include <utility>
#include <vector>

#include "engine/scene/fields.hpp"

namespace engine {

struct GradientColorKey {
  Color color{1, 1, 1, 1};
  /// Position in [0, 1].
  float time = 0;
  static void Describe(Fields<GradientColorKey>& f);
};

struct GradientAlphaKey {
  float alpha = 1;
  /// Position in [0, 1].
  float time = 0;
  static void Describe(Fields<GradientAlphaKey>& f);
};

class Gradient {
 public:
  std::vector<GradientColorKey> colorKeys;
  std::vector<GradientAlphaKey> alphaKeys;

  static void Describe(Fields<Gradient>& f);
  void SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
    colorKeys = std::move(colors);
    alphaKeys = std::move(alphas);
  }
  /// The colour at `time` (see the header comment).
  [[nodiscard]] Color Evaluate(float time) const;
};

enum class ParticleSystemGradientMode { Color = 0, Gradient = 1, TwoColors = 2, TwoGradients = 3 };

template <>
struct EnumNames<ParticleSystemGradientMode> {
  static constexpr std::pair<ParticleSystemGradientMode, const char*> values[] = {
      {ParticleSystemGradientMode::Color, "Color"},
      {ParticleSystemGradientMode::Gradient, "Gradient"},
      {ParticleSystemGradientMode::TwoColors, "TwoColors"},
      {ParticleSystemGradientMode::TwoGradients, "TwoGradients"}};
};

class MinMaxGradient {
 public:
  MinMaxGradient() = default;
  /// One colour; implicit, so a module colour can be set from a colour.
  MinMaxGradient(Color c) : color(c) {}  // NOLINT(google-explicit-constructor)
  MinMaxGradient(Color min, Color max)
      : mode(ParticleSystemGradientMode::TwoColors), colorMin(min), colorMax(max) {}
  MinMaxGradient(Gradient g)
      : mode(ParticleSystemGradientMode::Gradient), gradient(std::move(g)) {}  // NOLINT

  ParticleSystemGradientMode mode = ParticleSystemGradientMode::Color;
  Color color{1, 1, 1, 1};
  Color colorMin{1, 1, 1, 1};
  Color colorMax{1, 1, 1, 1};
  Gradient gradient;
  Gradient gradientMin;
  Gradient gradientMax;

  static void Describe(Fields<MinMaxGradient>& f);

  /// The colour at `time` in [0, 1] (see the header comment).
  [[nodiscard]] Color Evaluate(float time, float lerpFactor = 1) const;
};

/// A colour, or a record as described.
template <>
struct FieldCodec<MinMaxGradient> {
  static void Load(MinMaxGradient& v, const Json& j, LoadContext& ctx);
  static void Copy(MinMaxGradient& d, const MinMaxGradient& s, CopyContext&) { d = s; }
};

}  // namespace engine
