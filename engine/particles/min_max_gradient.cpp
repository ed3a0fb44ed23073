/*
 * Computes particle colours from keyed gradients, single colours or blends of two.
 * `MinMaxGradient::Evaluate` picks by `mode` and calls `Gradient::Evaluate` for the gradient
 * modes, which runs `Blend` once over the colour keys and once over the alpha keys. `Blend` scans
 * the whole list on each call, so the keys need no sorting and nothing is cached between calls.
 */
#include "engine/particles/min_max_gradient.hpp"

#include <nlohmann/json.hpp>

namespace engine {
namespace {

// Linear blend between the keys on either side of `time`; `read` gives a
// key's value.
template <class Key, class Value, class Read>
Value Blend(const std::vector<Key>& keys, float time, Value none, Read read) {
  const Key* before = nullptr;
  const Key* after = nullptr;
  for (const Key& k : keys) {
    // Among keys with equal times, `before` takes the last listed and `after` the first. Two keys
    // at one time therefore make a hard step: the blend runs up to the first and continues from
    // the second.
    if (k.time <= time && (before == nullptr || k.time >= before->time)) before = &k;
    if (k.time >= time && (after == nullptr || k.time < after->time)) after = &k;
  }
  if (before == nullptr && after == nullptr) return none;
  if (before == nullptr) return read(*after);
  // When `time` falls exactly on a key, both pointers have the same time, and returning here
  // avoids a division by zero.
  if (after == nullptr || after->time <= before->time) return read(*before);
  // Between keys at 0.2 and 0.6, time 0.3 gives 0.1 / 0.4 = 0.25.
  const float s = (time - before->time) / (after->time - before->time);
  return read(*before) + (read(*after) - read(*before)) * s;
}

}  // namespace

void GradientColorKey::Describe(Fields<GradientColorKey>& f) {
  f.Add("color", &GradientColorKey::color).Add("time", &GradientColorKey::time);
}

void GradientAlphaKey::Describe(Fields<GradientAlphaKey>& f) {
  f.Add("alpha", &GradientAlphaKey::alpha).Add("time", &GradientAlphaKey::time);
}

void Gradient::Describe(Fields<Gradient>& f) {
  f.Add("colorKeys", &Gradient::colorKeys).Add("alphaKeys", &Gradient::alphaKeys);
}

Color Gradient::Evaluate(float time) const {
  // Only red, green and blue are read; the alpha of a colour key has no effect, because alpha
  // comes from `alphaKeys`.
  const Vector3 rgb = Blend(colorKeys, time, Vector3{1, 1, 1}, [](const GradientColorKey& k) {
    return Vector3{k.color.r, k.color.g, k.color.b};
  });
  const float alpha = Blend(alphaKeys, time, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
  return Color{rgb.x, rgb.y, rgb.z, alpha};
}

void MinMaxGradient::Describe(Fields<MinMaxGradient>& f) {
  f.Add("mode", &MinMaxGradient::mode)
      .Add("color", &MinMaxGradient::color)
      .Add("colorMin", &MinMaxGradient::colorMin)
      .Add("colorMax", &MinMaxGradient::colorMax)
      .Add("gradient", &MinMaxGradient::gradient)
      .Add("gradientMin", &MinMaxGradient::gradientMin)
      .Add("gradientMax", &MinMaxGradient::gradientMax);
}

Color MinMaxGradient::Evaluate(float time, float lerpFactor) const {
  const float t = Clamp01(lerpFactor);
  switch (mode) {
    case ParticleSystemGradientMode::Color:
      return color;
    case ParticleSystemGradientMode::Gradient:
      return gradient.Evaluate(time);
    case ParticleSystemGradientMode::TwoColors:
      return colorMin + (colorMax - colorMin) * t;
    case ParticleSystemGradientMode::TwoGradients: {
      const Color a = gradientMin.Evaluate(time);
      return a + (gradientMax.Evaluate(time) - a) * t;
    }
  }
  return color;
}

void FieldCodec<MinMaxGradient>::Load(MinMaxGradient& v, const Json& j, LoadContext& ctx) {
  if (j.is_array() || j.is_string()) {
    Color c{1, 1, 1, 1};
    FieldCodec<Color>::Load(c, j, ctx);
    v = MinMaxGradient(c);
    return;
  }
  if (!j.is_object()) detail::WrongType(ctx, "a colour or an object", j);
  detail::LoadRecord(&v, RecordFields<MinMaxGradient>(), j, ctx);
}

}  // namespace engine
