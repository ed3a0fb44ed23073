#pragma once
/// A random range chosen in the editor between two limits.

#include "engine/scene/fields.hpp"

namespace Oskavel::Tools::Property {

struct MinMaxSlider {
  /// Lower end of the allowed range.
  float limitMin = 0;
  /// Upper end of the allowed range.
  float limitMax = 0;
  /// Chosen lower value.
  float min = 0;
  /// Chosen upper value.
  float max = 0;
  /// The slider is shown reversed in the editor.
  bool reverseSlider = false;

  /// Uniform in [min, max] from the game's generator, both ends included;
  /// with `min` above `max` it draws between the two.
  [[nodiscard]] float Random() const;
  /// From `min` to `max` at `t` clamped to [0, 1].
  [[nodiscard]] float Evaluate(float t) const;
  /// (t − limitMin) / (limitMax − limitMin); 0 when the limits are equal;
  /// 1 minus that when `reverseSlider` is set.
  [[nodiscard]] float NormalizedValue(float t) const;

  static void Describe(engine::Fields<MinMaxSlider>& f) {
    f.Add("limitMin", &MinMaxSlider::limitMin).Add("limitMax", &MinMaxSlider::limitMax);
    f.Add("min", &MinMaxSlider::min).Add("max", &MinMaxSlider::max);
    f.Add("reverseSlider", &MinMaxSlider::reverseSlider);
  }
};

}  // namespace Oskavel::Tools::Property
