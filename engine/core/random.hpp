#pragma once
/// Seeded game randomness (`Random` in world.hpp is the game's facade over
/// the current world's generator). The same seed and the same input recording give
/// the same run; nothing else (GUIDs, the store's IVs) draws from it.

#include <cstdint>
#include <random>

namespace engine {

class Rng {
 public:
  explicit Rng(uint64_t seed = 12345) : _engine(seed) {}
  void Seed(uint64_t seed) { _engine.seed(seed); }

  /// Uniform in [min(a, b), max(a, b)], both ends included.
  [[nodiscard]] float Range(float a, float b);
  /// Uniform integer in [low, high); `low` when high <= low.
  [[nodiscard]] int Range(int low, int high);
  /// Uniform in [0, 1].
  [[nodiscard]] float Value() { return Range(0.0f, 1.0f); }

 private:
  std::mt19937_64 _engine;
};

}  // namespace engine
