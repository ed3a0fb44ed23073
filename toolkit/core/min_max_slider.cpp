#include "toolkit/core/min_max_slider.hpp"

#include <algorithm>

#include "engine/scene/world.hpp"

namespace Oskavel::Tools::Property {

float MinMaxSlider::Random() const { return engine::Random::Range(min, max); }

float MinMaxSlider::Evaluate(float t) const {
  const float clamped = std::clamp(t, 0.0f, 1.0f);
  return min + (max - min) * clamped;
}

float MinMaxSlider::NormalizedValue(float t) const {
  // Equal limits would divide by zero; the slider then has nowhere to go.
  const float plain = limitMax == limitMin ? 0.0f : (t - limitMin) / (limitMax - limitMin);
  return reverseSlider ? 1.0f - plain : plain;
}

}  // namespace Oskavel::Tools::Property
