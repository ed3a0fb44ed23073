/*
 * Turns raw 64-bit draws of the generator into a float or an integer inside a range.
 */
#include "engine/core/random.hpp"

#include <algorithm>

namespace engine {

float Rng::Range(float a, float b) {
  const float lo = std::min(a, b);
  const float hi = std::max(a, b);
  // 24 bits give every float step in [0, 1] with 1 reachable.
  const uint64_t bits = _engine() >> 40;
  const float t = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
  return lo + (hi - lo) * t;
}

int Rng::Range(int low, int high) {
  if (high <= low) return low;
  // Widened to 64 bits first, because the distance from -2147483648 to 2147483647 does not fit an
  // int.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(high) - low);
  return static_cast<int>(low + static_cast<int64_t>(_engine() % span));
}

}  // namespace engine
